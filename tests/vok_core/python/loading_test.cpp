// Finding and loading libraries: the base folders in order, compiled files, Python's import
// system and application archives.
#include <Python.h>

#include <cctype>

#include "library_fixture.h"

namespace vok::testing {
namespace {

// A library that claims the line `where` with a statement printing `marker`.
std::string marker_library(const std::string& marker) {
    // The marker is pasted between single quotes in the Python source, so it must hold no quote
    // and no backslash. Returning None, None leaves a line unclaimed.
    return "def parse_line(text, line, sm_imported):\n"
           "    if text == 'where':\n"
           "        return {'type': 'PRINT', 'text': '" +
           marker + "'}, None\n    return None, None\n";
}

std::string importing(const std::string& name) {
    return "/being/\nimport " + name + "\nwhere";
}

// What `where` prints in a program importing `name`, or the diagnostics; `folders` are the
// host's library folders.
std::string where(const std::string& name, std::vector<fs::path> folders = {}) {
    // Diagnostics take the place of the output, so a test that expects a marker also fails, with a
    // readable text, when anything went wrong.
    RunControl control;
    control.library_folders = std::move(folders);
    RunResults r = run_vok(importing(name), nullptr, control);
    return r.errors.empty() ? shown(r.output) : errors_of(r);
}

// The diagnostics of `where` when the library cannot be loaded.
std::string not_found(const std::string& name) {
    return "[第 2 行] Library missing. 库缺失（没导入模块）。 import " + name +
           "（找不到语法库 \"" + name + "\"，请检查 lib/ 目录下是否有 " + name +
           ".py）\n[第 3 行] Signal unknown. 未知信号（这是啥？）。 where";
}

using Loading = LibraryTest;

TEST(PythonStart, NotStartedByProgramsWithoutUserLibraries) {
    // The interpreter belongs to the whole process, so this can be checked just while no earlier
    // test has started it.
    if (Py_IsInitialized()) GTEST_SKIP() << "needs a process of its own (ctest gives one)";
    RunResults r =
        run_vok("/being/\nimport xym\nimport sm\n/bot/a/txt/\"A\"\n/xym/a/x+5\nprint(\"hi\")");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_FALSE(Py_IsInitialized());
    // Even a lookup that finds nothing has to start Python, which the next line checks.
    EXPECT_EQ(where("nothing_called_this"), not_found("nothing_called_this"));
    EXPECT_TRUE(Py_IsInitialized()) << "the first user import starts Python";
}

TEST_F(Loading, ExecutableFolderComesBeforeWorkingDirectory) {
    const std::string name = unique_name("order");
    const fs::path lib = executable_folder() / "lib";
    // Noted before write_file creates the folder, so that the clean-up removes lib only if this
    // test made it.
    const bool made_lib = !fs::exists(lib);
    const fs::path beside_exe = lib / (name + ".py");
    write_file(beside_exe, marker_library("exe"));
    write_library(name, marker_library("cwd"));
    // Kept in a variable so that the file beside the program is gone before the comparison.
    const std::string answer = where(name);
    fs::remove(beside_exe);
    std::error_code ignored;
    if (made_lib) fs::remove(lib, ignored);  // only when empty: other programs may share it
    EXPECT_EQ(answer, "exe");
}

TEST_F(Loading, WorkingDirectoryLibraryLoadsOnceAsItsOwnModule) {
    const std::string name = unique_name("cwd");
    // The assert runs at the top level of the library while it loads; a different module name
    // would raise there, and load_lib would return false.
    write_library(name, marker_library("first") + "assert __name__ == 'vok_lib_" + name + "'\n");
    EXPECT_TRUE(load_lib(name));
    EXPECT_EQ(where(name), "first");
    write_library(name, marker_library("edited"));
    EXPECT_EQ(where(name), "first") << "a loaded library is never read again";
    auto entry = get_lib(name);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->parser);
    EXPECT_FALSE(entry->executor) << "the library has no execute";
    EXPECT_TRUE(entry->module);
    std::string upper = name;
    // Going through unsigned char matters because toupper is undefined for negative values, which
    // a plain char can have.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(load_lib(upper)) << "names fold to lower case";
}

TEST_F(Loading, CompiledFileWhenThereIsNoSource) {
    const std::string name = unique_name("compiled");
    // The source is written to the scratch folder as source.py, so lib/ holds the .pyc alone.
    compile_pyc(marker_library("pyc"), cwd() / "lib" / (name + ".pyc"), scratch());
    EXPECT_EQ(where(name), "pyc");
}

TEST_F(Loading, SourceFileWinsOverCompiledFile) {
    const std::string name = unique_name("both");
    // Both files are valid and differ in their marker, so the printed text tells which one was
    // loaded.
    compile_pyc(marker_library("pyc"), cwd() / "lib" / (name + ".pyc"), scratch());
    write_library(name, marker_library("py"));
    EXPECT_EQ(where(name), "py");
}

TEST_F(Loading, FailingTopLevelEndsTheSearch) {
    const std::string name = unique_name("broken");
    // Three candidates share the name: a source file that raises, a good compiled file and a good
    // package. Expecting not_found shows that the error stops the search; falling through would
    // print "pyc" or "package".
    write_library(name, "raise RuntimeError('not today')\n");
    compile_pyc(marker_library("pyc"), cwd() / "lib" / (name + ".pyc"), scratch());
    write_file(cwd() / "lib" / name / "__init__.py", marker_library("package"));
    EXPECT_EQ(where(name), not_found(name));
    EXPECT_FALSE(load_lib(name)) << "still not registered";
}

TEST_F(Loading, PackageThroughPythonsImportSystem) {
    const std::string name = unique_name("package");
    // A package is imported as lib.<name>, while a single file gets the module name
    // vok_lib_<name>. The assert fails the load if the two are mixed up.
    write_file(cwd() / "lib" / name / "__init__.py",
               marker_library("package") + "assert __name__ == 'lib." + name + "'\n");
    EXPECT_EQ(where(name), "package");
}

TEST_F(Loading, MissingEverywhere) {
    EXPECT_EQ(where("no_such_library_anywhere"), not_found("no_such_library_anywhere"));
    const TempFolder named;
    // Puts a lib/ folder with a different library in the working directory, so the search meets an
    // existing folder that lacks the name.
    write_library("other_library", marker_library("other"));
    // The list mixes an empty folder, one holding another library, and a relative path that does
    // not exist; none of them may change the diagnostics.
    EXPECT_EQ(where("no_such_library_anywhere", {named.path(), cwd(), "relative"}),
              not_found("no_such_library_anywhere"));
    // An empty name, path separators, a dot and a byte that cannot occur in UTF-8 must all give
    // false. An exception from load_lib would fail the test as well.
    for (const char* odd : {"", "../lib/x", "a/b", "a.b", "\xff"})
        EXPECT_FALSE(load_lib(odd)) << odd;
}

// A library claiming `where` (prints `kind`) and `origin` (prints the file it was loaded from).
std::string archive_library(const std::string& kind) {
    // __file__ is a module global that stays set after loading, so `origin` can still name the
    // file when it is no longer on disk.
    return "def parse_line(text, line, sm_imported):\n"
           "    answers = {'where': '" +
           kind +
           "', 'origin': __file__}\n"
           "    if text in answers:\n"
           "        return {'type': 'PRINT', 'text': answers[text]}, None\n"
           "    return None, None\n";
}

// An application archive holding `lib/<name>.py` and, when asked, `lib/<name>.pyc`.
void make_archive(const fs::path& archive, const std::string& name, const TempFolder& scratch,
                  bool with_pyc) {
    const fs::path pyc = scratch.path() / "member.pyc";
    compile_pyc(archive_library("pyc"), pyc, scratch);
    std::string code =
        "import zipfile\nwith zipfile.ZipFile(r'''" + archive.string() + "''', 'w') as z:\n";
    // The four spaces keep the call inside the Python with block, where the archive is still open.
    if (with_pyc) code += "    z.write(r'''" + pyc.string() + "''', 'lib/" + name + ".pyc')\n";
    // The source is embedded in a triple-quoted literal. That works because archive_library has
    // just single quotes standing alone and no backslashes.
    code += "    z.writestr('lib/" + name + ".py', '''" + archive_library("py") + "''')\n";
    fs::create_directories(archive.parent_path());
    // A failure here returns from the helper and not from the test, which then goes on with a
    // missing or incomplete archive.
    ASSERT_TRUE(run_python(code, scratch));
}

TEST_F(Loading, ArchiveCompiledMemberFirstThroughARemovedTemporaryFile) {
    const std::string name = unique_name("archived");
    // Both members are in the archive with different texts, so "pyc" below shows that the compiled
    // one is preferred, the reverse of the order in a lib/ folder.
    make_archive(cwd() / "app.imy", name, scratch(), true);
    RunResults r = run_vok("/being/\nimport " + name + "\nwhere\norigin");
    // These two must stop the test on failure, since the lines below index the first two output
    // entries.
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.output.size(), 2u);
    EXPECT_EQ(r.output[0].text, "pyc");
    const fs::path origin = r.output[1].text;
    EXPECT_EQ(origin.extension(), ".pyc");
    // The member was unpacked to a folder other than the working directory, so loading leaves
    // nothing beside the archive.
    EXPECT_NE(origin.parent_path(), cwd());
    EXPECT_FALSE(fs::exists(origin)) << "the temporary copy is removed";
}

TEST_F(Loading, ArchiveBelowAssetsAfterABrokenOne) {
    const std::string name = unique_name("assets");
    // Sits where an archive is looked for but cannot be opened as one. The search has to pass over
    // it and reach assets/vok, unlike a library that raises, which ends the search.
    write_file(cwd() / "app.imy", "not a zip archive");
    make_archive(cwd() / "assets" / "vok" / "app.imy", name, scratch(), false);
    EXPECT_EQ(where(name), "py");
}

TEST_F(Loading, LibraryFolderBeatsArchive) {
    const std::string name = unique_name("folder_first");
    // The archive would answer "pyc", so "folder" can come just from the file in lib/.
    make_archive(cwd() / "app.imy", name, scratch(), true);
    write_library(name, marker_library("folder"));
    EXPECT_EQ(where(name), "folder");
}

// --- Folders the host names -------------------------------------------------------------------

TEST_F(Loading, NamedFolderIsSearchedLikeAnyBaseFolder) {
    using Make = void (*)(const fs::path& folder, const std::string& name, const TempFolder&);
    const struct {
        // A label for the trace; the NAME in it is not replaced. The make function builds the real
        // path from the folder and the name it is given.
        const char* layout;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        Make make;
        const char* printed;
    } cases[] = {
        {"lib/NAME.py",
         [](const fs::path& folder, const std::string& name, const TempFolder&) {
             write_file(folder / "lib" / (name + ".py"), marker_library("named"));
         },
         "named"},
        {"lib/NAME.pyc",
         [](const fs::path& folder, const std::string& name, const TempFolder& scratch) {
             compile_pyc(marker_library("named"), folder / "lib" / (name + ".pyc"), scratch);
         },
         "named"},
        {"lib/NAME/__init__.py",
         [](const fs::path& folder, const std::string& name, const TempFolder&) {
             write_file(folder / "lib" / name / "__init__.py", marker_library("named"));
         },
         "named"},
        {"app.imy",
         [](const fs::path& folder, const std::string& name, const TempFolder& scratch) {
             // Without the compiled member the archive answers with its source, hence "py" instead
             // of "named".
             make_archive(folder / "app.imy", name, scratch, false);
         },
         "py"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new name for each layout is needed, as a library loaded in one round would answer in
        // the next.
        const std::string name = unique_name("named");
        const TempFolder named;
        c.make(named.path(), name, scratch());
        // This failure must not be remembered: the parse below finds the same name as soon as the
        // folder is given.
        EXPECT_EQ(where(name), not_found(name))
            << "not in the working folder, nor beside the program";
        // Parsing alone loads the library, and here the folder comes in through the parse options
        // instead of a RunControl.
        EXPECT_EQ(errors_of(parse(importing(name), ParseOptions{{named.path()}}).errors), "");
        // No folder is passed this time, so the answer comes from the library already loaded.
        EXPECT_EQ(where(name), c.printed) << "loaded for the process, whatever later runs name";
    }
}

TEST_F(Loading, NamedFoldersComeFirstInTheirOrder) {
    const std::string name = unique_name("named_order");
    const fs::path lib = executable_folder() / "lib";
    const bool made_lib = !fs::exists(lib);
    const fs::path beside_exe = lib / (name + ".py");
    write_file(beside_exe, marker_library("exe"));
    write_library(name, marker_library("cwd"));
    // Four places hold the name, each with its own marker: beside the program, in the working
    // directory, in "first" and in this folder. The answer therefore names the winner.
    const TempFolder second;
    write_file(cwd() / "first" / "lib" / (name + ".py"), marker_library("first"));
    write_file(second.path() / "lib" / (name + ".py"), marker_library("second"));
    // A folder without the library, a relative one (from the working folder), then another.
    const std::string answer = where(name, {cwd() / "empty", "first", second.path()});
    fs::remove(beside_exe);
    std::error_code ignored;
    if (made_lib) fs::remove(lib, ignored);  // only when empty: other programs may share it
    EXPECT_EQ(answer, "first");
}

}  // namespace
}  // namespace vok::testing
