#pragma once

#include <memory>

#include <QmkTxt/InitData.h>

struct CBkGrndDC;

/// A text's background record, made when it is first needed.
class LazyBkGrndDC
{
public:
    LazyBkGrndDC();
    LazyBkGrndDC(const LazyBkGrndDC&) = delete;
    LazyBkGrndDC& operator=(const LazyBkGrndDC&) = delete;
    ~LazyBkGrndDC();

    /// The record takes the host's callback and object from it.
    void Init(const TEXTINITDATA& data);
    CBkGrndDC& operator*();
    CBkGrndDC* operator->() { return &**this; }
    explicit operator bool() const { return m_initialized; }

private:
    bool m_initialized = false;
    std::unique_ptr<CBkGrndDC> m_background;
    TEXTINITDATA m_initData;
};
