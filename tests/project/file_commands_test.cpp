// The file menu of the project tree: its entries, pinning, renaming and deleting, with the
// dialogs answered as a user would, and what the tree, the pin list and the open program show
// afterwards.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "project/file_commands.h"
#include "project/program_document.h"
#include "project/project_panel.h"
#include "project/project_tree.h"
#include "project_folder.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"

using vok::project::FileCommands;
using vok::project::ProgramDocument;
using vok::project::ProjectPanel;
using vok::testing::contents;
using vok::testing::FakeDialogs;
using vok::testing::ProjectFolder;
using vok::testing::tree_lines;

namespace {

// The project panel over `folder`, its file commands, and the open program.
struct Project {
    explicit Project(const ProjectFolder& folder, const QString& pin_file)
        : panel(pin_file), root(folder.path()) {
        panel.set_project_root(root);
    }

    QStringList lines() {
        QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
        panel._refresh_project();
        if (!refreshed.wait(10000)) return {"<no refresh>"};
        return tree_lines(*panel.project_tree());
    }

    QStringList entries(const QString& file) {
        commands.show_menu(file, QPoint(0, 0));
        QStringList texts;
        for (QAction* action : commands.menu()->actions())
            texts << action->text();
        commands.menu()->close();
        return texts;
    }

    // Right-clicks `file` and picks `entry` from its menu.
    void choose(const QString& file, const QString& entry) {
        commands.show_menu(file, QPoint(0, 0));
        QMenu* menu = commands.menu();
        QAction* picked = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == entry) picked = action;
        menu->close();
        if (picked) picked->trigger();
    }

    QWidget owner;
    ProgramDocument document;
    ProjectPanel panel;
    QString root;
    QStringList log;
    FileCommands commands{panel, document, owner, [this](const QString& line) { log << line; }};
};

// Makes the test trash unusable while it lives: a plain file where its folder would be.
struct BlockedTrash {
    BlockedTrash() {
        QDir(vok::testing::test_trash()).removeRecursively();
        QFile block(vok::testing::test_trash());
        block.open(QIODevice::WriteOnly);
    }
    ~BlockedTrash() { QFile::remove(vok::testing::test_trash()); }
};

}  // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup();
    void menuOffersRenameDeleteAndPin();
    void pinningMovesAFileUp();
    void aPinHoldsInOtherProjectFolders();
    void renames_data();
    void renames();
    void renamingTheOpenPinnedFile();
    void aFileGoneBeforeItsRenameIsReported();
    void deletingToTheBin();
    void deletingTheOpenFileKeepsItsText();
    void aBinThatCannotBeUsedKeepsTheFile();
};

void FileCommandsTest::cleanup() {
    QDir(vok::testing::test_trash()).removeRecursively();
}

void FileCommandsTest::menuOffersRenameDeleteAndPin() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv");
    Project project(folder, folder.path("pins.txt"));
    QCOMPARE(project.entries(a), QStringList({"✏️ 重命名", "🗑️ 删除", "📌 置顶"}));
    QCOMPARE(project.commands._ctx_path(), a);
    project.panel.pins().add("a.okv");
    QCOMPARE(project.entries(a), QStringList({"✏️ 重命名", "🗑️ 删除", "📌 取消置顶"}));
    project.commands.show_menu(a, QPoint(0, 0));
    const QString style = project.commands.menu()->styleSheet();
    for (const char* colour : {"#252526", "#d4d4d4", "#094771", "#ffffff"})
        QVERIFY2(style.contains(colour), colour);
    QVERIFY(!project.commands.menu()->isTearOffEnabled());
    project.commands.menu()->close();
}

void FileCommandsTest::pinningMovesAFileUp() {
    ProjectFolder folder;
    for (const char* name : {"B.okv", "a.okv", "c.OKV", "notes.txt", "lib/x.py", ".git/config"})
        folder.file(name);
    ProjectFolder other;
    const QString pin_file = other.path("pins.txt");
    Project project(folder, pin_file);
    QCOMPARE(project.lines(), QStringList({"📁 lib", "📄 a.okv", "📄 B.okv", "📄 c.OKV"}));
    project.choose(folder.path("c.OKV"), "📌 置顶");
    QCOMPARE(project.log, QStringList{"📌 已置顶: c.OKV"});
    QCOMPARE(contents(pin_file), QByteArray("c.OKV\n"));
    QCOMPARE(project.lines(), QStringList({"📁 lib", "📌 c.OKV", "📄 a.okv", "📄 B.okv"}));
    project.choose(folder.path("B.okv"), "📌 置顶");
    QCOMPARE(contents(pin_file), QByteArray("B.okv\nc.OKV\n"));

    project.choose(folder.path("c.OKV"), "📌 取消置顶");
    QCOMPARE(project.log.last(), QString("📌 已取消置顶: c.OKV"));
    QCOMPARE(contents(pin_file), QByteArray("B.okv\n"));
    QCOMPARE(project.lines(), QStringList({"📁 lib", "📌 B.okv", "📄 a.okv", "📄 c.OKV"}));
}

void FileCommandsTest::aPinHoldsInOtherProjectFolders() {
    ProjectFolder first;
    ProjectFolder second;
    first.file("game.okv");
    first.file("z.okv");
    second.file("a.okv");
    second.file("game.okv");
    ProjectFolder pins;
    Project project(first, pins.path("pins.txt"));
    project.choose(first.path("game.okv"), "📌 置顶");
    project.panel.set_project_root(second.path());
    QCOMPARE(project.lines(), QStringList({"📌 game.okv", "📄 a.okv"}));

    Project later(second, pins.path("pins.txt"));  // the pins are read back at start-up
    QCOMPARE(later.lines(), QStringList({"📌 game.okv", "📄 a.okv"}));
}

void FileCommandsTest::renames_data() {
    QTest::addColumn<QString>("answer");     // "<cancel>": the user cancels
    QTest::addColumn<QStringList>("files");  // the folder's program files afterwards
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("log");
    const QStringList untouched{"a.okv", "B.okv"};
    QTest::newRow("extension added") << "b" << QStringList({"B.okv", "b.okv"}) << QStringList()
                                     << QStringList{"✏️ 已重命名: a.okv → b.okv"};
    QTest::newRow("blanks around")
        << "  新名字  " << QStringList({"B.okv", "新名字.okv"}) << QStringList()
        << QStringList{"✏️ 已重命名: a.okv → 新名字.okv"};
    QTest::newRow("extension in any case")
        << "d.OkV" << QStringList({"B.okv", "d.OkV"}) << QStringList()
        << QStringList{"✏️ 已重命名: a.okv → d.OkV"};
    QTest::newRow("only blanks") << "   " << QStringList({".okv", "B.okv"}) << QStringList()
                                 << QStringList{"✏️ 已重命名: a.okv → .okv"};
    QTest::newRow("its own name without extension")
        << "a" << untouched << QStringList{"重命名失败|已存在同名文件: a.okv"} << QStringList();
    QTest::newRow("another file's name")
        << "B.okv" << untouched << QStringList{"重命名失败|已存在同名文件: B.okv"} << QStringList();
    QTest::newRow("a path") << "../away" << untouched
                            << QStringList{"重命名失败|文件名里不能有 / 或 \\ 符号: ../away.okv"}
                            << QStringList();
    QTest::newRow("cancelled") << "<cancel>" << untouched << QStringList() << QStringList();
    QTest::newRow("nothing entered") << "" << untouched << QStringList() << QStringList();
    QTest::newRow("the old name") << "a.okv" << untouched << QStringList() << QStringList();
}

void FileCommandsTest::renames() {
    QFETCH(QString, answer);
    QFETCH(QStringList, files);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, log);
    ProjectFolder folder;
    folder.file("a.okv", "/being/\nprint(\"a\")");
    folder.file("B.okv");
    FakeDialogs dialogs;
    dialogs.answers = {answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer)};
    Project project(folder, folder.path("pins.txt"));
    project.choose(folder.path("a.okv"), "✏️ 重命名");
    QCOMPARE(dialogs.asked, QStringList{"重命名|请输入新文件名（a.okv）|a.okv"});
    QCOMPARE(dialogs.shown, shown);
    QCOMPARE(project.log, log);
    QStringList listed =
        QDir(folder.path()).entryList({"*.okv"}, QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        return a.toLower() != b.toLower() ? a.toLower() < b.toLower() : a < b;
    });
    QCOMPARE(listed, files);
    for (const QString& name : files) {
        if (name != "B.okv")
            QCOMPARE(contents(folder.path(name)), QByteArray("/being/\nprint(\"a\")"));
    }
}

void FileCommandsTest::renamingTheOpenPinnedFile() {
    ProjectFolder folder;
    const QString a = folder.file("sub/a.okv");
    ProjectFolder pins;
    FakeDialogs dialogs;
    dialogs.answers = {"z"};
    Project project(folder, pins.path("pins.txt"));
    QVERIFY(std::holds_alternative<QString>(project.document.load(a)));
    project.choose(a, "📌 置顶");
    project.choose(a, "✏️ 重命名");
    const QString z = folder.path("sub/z.okv");
    QCOMPARE(project.document.path(), z);
    QCOMPARE(project.document.display_name(), QString("z.okv"));
    const QString entry = QString("sub") + QDir::separator() + "z.okv";
    QCOMPARE(contents(pins.path("pins.txt")), (entry + "\n").toUtf8());
    QCOMPARE(project.lines(), QStringList({"📁 sub", "  📌 z.okv"}));
    QVERIFY(dialogs.shown.isEmpty());
}

void FileCommandsTest::aFileGoneBeforeItsRenameIsReported() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv");
    FakeDialogs dialogs;
    dialogs.answers = {"b"};
    Project project(folder, folder.path("pins.txt"));
    project.commands.show_menu(a, QPoint(0, 0));
    project.commands.menu()->close();
    QFile::remove(a);  // removed outside the workbench while the menu was open
    project.commands._rename_file();
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.first().startsWith("重命名失败|"));
    QVERIFY(dialogs.shown.first().size() > QString("重命名失败|").size());
    QVERIFY(project.log.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.path("b.okv")));
}

void FileCommandsTest::deletingToTheBin() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(\"回收站\")");
    folder.file("b.okv");
    ProjectFolder pins;
    FakeDialogs dialogs;
    dialogs.yes_no = {false, true};
    Project project(folder, pins.path("pins.txt"));
    project.choose(a, "📌 置顶");
    project.choose(a, "🗑️ 删除");
    QVERIFY2(QFileInfo::exists(a), "answered no");
    QCOMPARE(dialogs.asked,
             QStringList{"删除确认|确定要删除「a.okv」吗？\n\n文件会送入回收站，可恢复。"});
    project.choose(a, "🗑️ 删除");
    QVERIFY(!QFileInfo::exists(a));
    QCOMPARE(contents(QDir(vok::testing::test_trash()).filePath("files/a.okv")),
             QByteArray("/being/\nprint(\"回收站\")"));
    QCOMPARE(project.log, QStringList({"📌 已置顶: a.okv", "🗑️ 已删除: a.okv"}));
    QCOMPARE(contents(pins.path("pins.txt")), QByteArray(""));
    QCOMPARE(project.lines(), QStringList{"📄 b.okv"});
    QVERIFY(dialogs.shown.isEmpty());
}

void FileCommandsTest::deletingTheOpenFileKeepsItsText() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv");
    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    Project project(folder, folder.path("pins.txt"));
    QVERIFY(std::holds_alternative<QString>(project.document.load(a)));
    QSignalSpy renamed(&project.document, &ProgramDocument::path_changed);
    project.choose(a, "🗑️ 删除");
    QCOMPARE(project.document.path(), QString());
    QCOMPARE(project.document.display_name(), QString("未命名.okv"));
    QCOMPARE(renamed.count(), 1);
    QVERIFY2(!project.document.differs("/being/\n"), "the text shown is still the file's text");
}

void FileCommandsTest::aBinThatCannotBeUsedKeepsTheFile() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(\"留着\")");
    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    Project project(folder, folder.path("pins.txt"));
    const QStringList here = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        BlockedTrash blocked;
        project.choose(a, "🗑️ 删除");
    }
    QCOMPARE(dialogs.shown, QStringList{"删除失败|找不到可用的回收站，文件没有被删除。"});
    QCOMPARE(contents(a), QByteArray("/being/\nprint(\"留着\")"));
    QVERIFY(project.log.isEmpty());
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), here);
}

VOK_QT_TEST(FileCommandsTest)
#include "file_commands_test.moc"
