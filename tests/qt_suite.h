// One QtTest program per test folder: each test file registers its test class here, and the
// folder's one main runs them all. Linking one program per folder instead of one per file keeps
// the build quick as the workbench's tests grow.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace vok::testing {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class under its name; returns true so it can initialise a static.
bool register_qt_test(const char* name, QtTestFactory make);

}  // namespace vok::testing

// In a test file, after the class: VOK_QT_TEST(ClassName)
#define VOK_QT_TEST(Class)                                                             \
    static const bool vok_qt_test_registered_##Class = vok::testing::register_qt_test( \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
