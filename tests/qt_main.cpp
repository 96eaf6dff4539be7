// Runs every test class of a folder's QtTest program, in name order. VOK_QT_TEST=ClassName runs
// one class; the usual QtTest arguments (a test function's name, -v2, …) apply to each class.
#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <map>
#include <string>

#include "qt_suite.h"

namespace vok::testing {

namespace {
std::map<std::string, QtTestFactory>& registry() {
    static std::map<std::string, QtTestFactory> tests;
    return tests;
}
}  // namespace

bool register_qt_test(const char* name, QtTestFactory make) {
    registry().emplace(name, std::move(make));
    return true;
}

}  // namespace vok::testing

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    // The workbench keeps data in the user's folders (unsaved text, the trash): tests use Qt's
    // test folders instead and never touch the real ones.
    QStandardPaths::setTestModeEnabled(true);
    const char* only = std::getenv("VOK_QT_TEST");
    int failed = 0;
    for (auto& [name, make] : vok::testing::registry()) {
        if (only && *only && name != only) continue;
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
