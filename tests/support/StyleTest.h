#pragma once

#include <gtest/gtest.h>

/// Does what a host does at start-up: registers the text style categories. Only the first call
/// of a process has an effect, and its user settings decide the defaults.
void RegisterStylesOnce();

/// The base of every test that reads or writes text styles or attributes.
class StyleTest : public testing::Test
{
protected:
    // A base is built before the members of the derived fixture, which may be styles or scoped settings themselves.
    StyleTest() { RegisterStylesOnce(); }
};
