// The scripts in scripts/ are the one source of the generated templates: running them again must
// give exactly what is committed, so nobody hand-edits a generated file or forgets to rerun one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/plimtor_process.h"

namespace fs = std::filesystem;

namespace {

// Ties a script to the output it answers for. A path in `folders` is checked in both directions,
// so a committed .json there that the script does not write fails the test; a path in `files` is
// compared alone and its neighbours are left out.
struct Generator {
  const char* script;                 // under scripts/
  std::vector<const char*> folders;   // under content/, every file in them comes from the script
  std::vector<const char*> files;     // under content/, single files in folders shared with others
};

const Generator kGenerators[] = {
    {"make_cars.py", {"cars", "chasers"}, {}},
    {"make_levels.py", {"levels", "pieces", "obstacles"}, {}},
    {"make_icons.py", {}, {"ui/icons.json"}},
};

// Relies on PLIMTOR_CONTENT_DIR having no trailing slash: parent_path() of "x/content/" is
// "x/content", not "x".
fs::path SourceDir() { return fs::path(PLIMTOR_CONTENT_DIR).parent_path(); }

// Binary mode makes the comparison byte for byte, line endings included. A file that cannot be
// opened reads as an empty string, so existence has to be checked separately.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A missing folder gives an empty set instead of an exception, which lets the caller report it in
// its own words. Subfolders are not searched.
std::set<std::string> JsonFilesIn(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") names.insert(e.path().filename().string());
  return names;
}

class GeneratedContent : public testsupport::TempDirTest {
 protected:
  GeneratedContent() : TempDirTest("plimtor-content-") {}
};

TEST_F(GeneratedContent, EveryGeneratorReproducesTheCommittedFiles) {
  for (const Generator& g : kGenerators) {
    const std::string rerun = std::string("rerun python3 scripts/") + g.script + " and commit what it writes";
    // Each script writes into its own directory, so a file found there cannot have come from
    // another generator.
    const fs::path out = dir / g.script;
    fs::create_directories(out);
    const std::string cmd = "python3 " + (SourceDir() / "scripts" / g.script).string() + " --content " +
                            out.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << g.script << " failed:\n" << ReadAll(dir / "log.txt");
    for (const char* file : g.files) {
      const fs::path made = out / file, committed = fs::path(PLIMTOR_CONTENT_DIR) / file;
      ASSERT_TRUE(fs::exists(made)) << g.script << " did not write content/" << file;
      EXPECT_TRUE(fs::exists(committed) && ReadAll(made) == ReadAll(committed))
          << "content/" << file << " differs from what scripts/" << g.script << " writes; " << rerun;
    }
    for (const char* folder : g.folders) {
      const fs::path committed = fs::path(PLIMTOR_CONTENT_DIR) / folder;
      const std::set<std::string> made = JsonFilesIn(out / folder);
      const std::set<std::string> have = JsonFilesIn(committed);
      // Stops before the comparisons, as an empty result would otherwise report each committed
      // file as stale.
      ASSERT_FALSE(made.empty()) << g.script << " wrote nothing into content/" << folder;
      for (const std::string& name : made) {
        const std::string where = std::string("content/") + folder + "/" + name;
        if (!have.count(name)) {
          ADD_FAILURE() << where << " is missing; " << rerun;
          // The missing file is already reported; comparing it as well would add a second failure
          // for the same cause.
          continue;
        }
        EXPECT_TRUE(ReadAll(out / folder / name) == ReadAll(committed / name))
            << where << " differs from what scripts/" << g.script << " writes; " << rerun;
      }
      // The reverse direction: with a.json made and a.json and b.json committed, the loop above
      // passes and only this one reports b.json.
      for (const std::string& name : have)
        EXPECT_TRUE(made.count(name)) << "content/" << folder << "/" << name << " is not written by scripts/"
                                      << g.script << " (stale or hand-made): delete it, or change the script to write it";
    }
  }
}

}  // namespace
