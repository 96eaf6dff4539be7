/*
 * Gives the library tests their folders, files and Python runs. The TempFolder constructor enters
 * its path in one process-wide set and the destructor takes it out, so remove_temp_folders can
 * still find the folders when destructors will not run. run_python and compile_pyc put their
 * scripts in the caller's scratch folder and start a separate interpreter. LibraryTest moves the
 * process into its own temporary folder in SetUp and back in TearDown, so relative paths such as
 * lib/ resolve there.
 */
#include "library_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

namespace vok::testing {

namespace {

// The folders of the TempFolders alive now.
struct LiveFolders {
    std::mutex mutex;
    std::set<fs::path> paths;  // guarded by mutex
};

LiveFolders& live_folders() {
    static LiveFolders live;
    return live;
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<int> counter = 0;
    path_ = fs::temp_directory_path() /
            ("vok_pylib_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(path_);
    fs::create_directories(path_);
    std::lock_guard lock(live_folders().mutex);
    live_folders().paths.insert(path_);
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
    std::lock_guard lock(live_folders().mutex);
    live_folders().paths.erase(path_);
}

void remove_temp_folders() {
    std::lock_guard lock(live_folders().mutex);
    for (const fs::path& path : live_folders().paths) {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
}

void write_file(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

bool run_python(const std::string& code, const TempFolder& scratch) {
    const fs::path script = scratch.path() / "make.py";
    write_file(script, code);
    const std::string command = std::string(VOK_PYTHON_EXECUTABLE) + " '" + script.string() + "'";
    return std::system(command.c_str()) == 0;
}

void compile_pyc(const std::string& source, const fs::path& pyc, const TempFolder& scratch) {
    const fs::path py = scratch.path() / "source.py";
    write_file(py, source);
    fs::create_directories(pyc.parent_path());
    // With doraise a syntax error makes the script exit non-zero. A failed ASSERT_TRUE leaves just
    // this function, and the caller goes on.
    ASSERT_TRUE(run_python("import py_compile\npy_compile.compile(r'''" + py.string() +
                               "''', cfile=r'''" + pyc.string() + "''', doraise=True)\n",
                           scratch));
}

std::string unique_name(const std::string& stem) {
    static std::atomic<int> counter = 0;
    return stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

fs::path executable_folder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

void LibraryTest::SetUp() {
    previous_ = fs::current_path();
    fs::current_path(work_.path());
}

void LibraryTest::TearDown() {
    // Runs before work_ is destroyed, so the process has left the folder by the time it is
    // deleted.
    fs::current_path(previous_);
}

void LibraryTest::write_library(const std::string& name, const std::string& source) const {
    write_file(cwd() / "lib" / (name + ".py"), source);
}

std::string errors_of(const std::vector<Diagnostic>& errors) {
    std::string out;
    for (const auto& d : errors) {
        if (!out.empty()) out += '\n';
        out += display_form(d);
    }
    return out;
}

std::string errors_of(const RunResults& r) {
    return errors_of(r.errors);
}

std::string shown(const Output& output) {
    std::string out;
    for (const auto& e : output)
        out += (out.empty() ? "" : " | ") + e.text;
    return out;
}

}  // namespace vok::testing
