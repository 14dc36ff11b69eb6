#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>

#include <optional>

/// The outline of all that the subpaths cover, each taken as closed. A subpath that lies within another and runs the
/// other way round is a hole, and stays one where nothing else covers it.
///
/// The subpaths of the result are closed and do not cross; outer ones run clockwise, holes anticlockwise.
/// Nothing when the union fails or covers no area.
QMKHOST_API std::optional<QmkCrv::Polycurve> CLPWeld2(const QmkCrv::Polycurve& shapes);
