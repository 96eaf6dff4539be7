// What the Python library tests share: throw-away folders with library files in them, a working
// directory of the test's own, library names no other test uses, and short forms of results.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "vok/vok.h"

namespace vok::testing {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Removes every TempFolder still there: for a test that must end the process at once.
void remove_temp_folders();

// Writes `text` to `file`, making its folders.
void write_file(const fs::path& file, const std::string& text);

// Runs Debian's python3 on `code` (for .pyc files and zip archives); true when it succeeded.
bool run_python(const std::string& code, const TempFolder& scratch);

// Compiles Python source to a .pyc file.
void compile_pyc(const std::string& source, const fs::path& pyc, const TempFolder& scratch);

// A library name that no other test in this process uses.
std::string unique_name(const std::string& stem);

// The folder of the running test program.
fs::path executable_folder();

// Each test works in a working directory of its own, restored afterwards.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // `lib/<name>.py` in the working directory.
    void write_library(const std::string& name, const std::string& source) const;
    const fs::path& cwd() const { return work_.path(); }
    const TempFolder& scratch() const { return scratch_; }

  private:
    TempFolder work_;
    TempFolder scratch_;
    fs::path previous_;
};

std::string errors_of(const std::vector<Diagnostic>& errors);
std::string errors_of(const RunResults& r);
// Output texts joined with " | ".
std::string shown(const Output& output);

}  // namespace vok::testing
