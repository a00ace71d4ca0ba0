// The self-installation against a recording fake of its system calls: every
// case checks the whole sequence of calls, with their texts and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/installer.h"
#include "tests/install/fake_install_platform.h"

namespace {

using Operations = std::vector<Operation>;

const std::string kCaption = "OpenGL Nimbral ScreenSaver";
const std::string kPrompt =
    "Nimbral ScreenSaver 1.0 is not currently installed.\n\nWould you like to install it?";
const std::string kNoFolderError = "Installation Error: Can't find system folder.";
const std::string kSaverCopyError =
    "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.";
const std::string kLibraryCopyError =
    "Installation Error: Can't copy 'glut32.dll' to system folder.";
const std::string kWineSystemFolder = "C:\\windows\\system32";
// Where the fake's program runs from (FakeInstallSystem::programPath).
const std::string kProgramFolder = "C:\\Users\\me\\Downloads\\Nimbral";

std::string besideProgram(const std::string& name)
{
    return kProgramFolder + "\\" + name;
}

std::string folderOfLength(std::size_t length)
{
    return "C:\\" + std::string(length - 3, 'x');
}

std::string saverPath(const std::string& folder)
{
    return folder + "\\Nimbral (OpenGL).scr";
}

std::string libraryPath(const std::string& folder)
{
    return folder + "\\glut32.dll";
}

Operation lookUp() { return {"lookUpSystemFolder", {"255"}}; }
Operation lookUpProgram() { return {"lookUpProgramPath", {"260"}}; }
Operation exists(const std::string& path) { return {"entryExists", {path}}; }
Operation ask() { return {"askYesNo", {kCaption, kPrompt}}; }
Operation errorBox(const std::string& text) { return {"showErrorBox", {kCaption, text}}; }
Operation end() { return {"endProcess", {}}; }

Operation copy(const std::string& source, const std::string& destination)
{
    return {"copyFileReplacing", {source, destination}};
}

Operation askControlPanel(const std::string& folder)
{
    return {"startProgram",
            {"Rundll32.exe", "desk.cpl,InstallScreenSaver " + saverPath(folder), folder}};
}

// The calls up to and including the question.
Operations untilAsked(const std::string& folder)
{
    return {lookUp(), exists(saverPath(folder)), ask()};
}

Operations withTail(Operations head, const Operations& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Operations installsBoth(const std::string& f)
{
    return withTail(untilAsked(f), {lookUpProgram(), copy(besideProgram("Install.exe"), saverPath(f)),
                                    askControlPanel(f), exists(libraryPath(f)),
                                    copy(besideProgram("glut32.dll"), libraryPath(f)), end()});
}

Operations folderNotFound(const std::string&)
{
    return {lookUp(), errorBox(kNoFolderError)};
}

enum Entry : unsigned {
    kSaverSource = 1,       // "Install.exe" beside the program
    kLibrarySource = 2,     // "glut32.dll" beside the program
    kSaverInstalled = 4,    // the installed screen saver, file or folder
    kLibraryInstalled = 8,  // "glut32.dll" in the system folder
    kBothSources = kSaverSource | kLibrarySource,
};

struct InstallCase {
    const char* name;
    std::string folder;  // empty: the folder cannot be found
    unsigned entries;
    bool answerYes;
    Operations (*expected)(const std::string& folder);
};

void PrintTo(const InstallCase& installCase, std::ostream* out)
{
    *out << installCase.name;
}

void setUpSystem(const InstallCase& c)
{
    resetFakeSystem(c.folder);
    fakeSystem.answerYes = c.answerYes;
    if (c.entries & kSaverSource)
        fakeSystem.entries.insert(besideProgram("Install.exe"));
    if (c.entries & kLibrarySource)
        fakeSystem.entries.insert(besideProgram("glut32.dll"));
    if (c.entries & kSaverInstalled)
        fakeSystem.entries.insert(saverPath(c.folder));
    if (c.entries & kLibraryInstalled)
        fakeSystem.entries.insert(libraryPath(c.folder));
}

const InstallCase kCases[] = {
    {"InstalledCopyPresent", kWineSystemFolder, kBothSources | kSaverInstalled, true,
     [](const std::string& f) { return Operations{lookUp(), exists(saverPath(f))}; }},
    {"AnswerNo", kWineSystemFolder, kBothSources, false, untilAsked},
    {"AnswerYesCopiesBoth", kWineSystemFolder, kBothSources, true, installsBoth},
    {"ExistingLibraryUntouched", kWineSystemFolder, kBothSources | kLibraryInstalled, true,
     [](const std::string& f) {
         return withTail(untilAsked(f), {lookUpProgram(), copy(besideProgram("Install.exe"), saverPath(f)),
                                         askControlPanel(f), exists(libraryPath(f)), end()});
     }},
    {"NoInstallExeStillAsksControlPanel", kWineSystemFolder, kLibrarySource, true,
     [](const std::string& f) {
         return withTail(untilAsked(f),
                         {lookUpProgram(), copy(besideProgram("Install.exe"), saverPath(f)),
                          errorBox(kSaverCopyError), askControlPanel(f), exists(libraryPath(f)),
                          copy(besideProgram("glut32.dll"), libraryPath(f)), end()});
     }},
    {"NoLibraryAnywhere", kWineSystemFolder, kSaverSource, true,
     [](const std::string& f) {
         return withTail(untilAsked(f), {lookUpProgram(), copy(besideProgram("Install.exe"), saverPath(f)),
                                         askControlPanel(f), exists(libraryPath(f)),
                                         copy(besideProgram("glut32.dll"), libraryPath(f)),
                                         errorBox(kLibraryCopyError), end()});
     }},
    {"FolderNotFound", "", kBothSources, true, folderNotFound},
    // 206 characters is the longest folder for which every text fits.
    {"Folder206", folderOfLength(206), kBothSources, true, installsBoth},
    {"Folder207TooLongForParameters", folderOfLength(207), kBothSources, true,
     [](const std::string& f) {
         return Operations{lookUp(), exists(saverPath(f)), errorBox(kNoFolderError)};
     }},
    {"Folder234InstalledCopyStillFound", folderOfLength(234), kSaverInstalled, true,
     [](const std::string& f) { return Operations{lookUp(), exists(saverPath(f))}; }},
    {"Folder235TooLongForSaverPath", folderOfLength(235), kBothSources, true, folderNotFound},
    {"Folder245TooLongForLibraryPath", folderOfLength(245), kBothSources, true, folderNotFound},
    {"Folder254", folderOfLength(254), kBothSources, true, folderNotFound},
    // The system reports the size it would need rather than the folder.
    {"Folder255LargerThanBuffer", folderOfLength(255), kBothSources, true, folderNotFound},
    {"Folder400LargerThanBuffer", folderOfLength(400), kBothSources, true, folderNotFound},
};

class InstallerTest : public testing::TestWithParam<InstallCase> {};

TEST_P(InstallerTest, MakesExactlyTheExpectedCalls)
{
    const InstallCase& c = GetParam();
    setUpSystem(c);
    runInstaller();
    EXPECT_EQ(fakeSystem.operations, c.expected(c.folder));
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InstallCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(InstallerRuns, DecliningAsksAgainAtTheNextStart)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.entries = {besideProgram("Install.exe"), besideProgram("glut32.dll")};
    runInstaller();
    runInstaller();
    EXPECT_EQ(fakeSystem.operations,
              withTail(untilAsked(kWineSystemFolder), untilAsked(kWineSystemFolder)));
}

TEST(InstallerRuns, AfterInstallingTheNextStartGoesOnWithoutABox)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.entries = {besideProgram("Install.exe"), besideProgram("glut32.dll")};
    fakeSystem.answerYes = true;
    runInstaller();
    fakeSystem.operations.clear();
    runInstaller();
    EXPECT_EQ(fakeSystem.operations,
              (Operations{lookUp(), exists(saverPath(kWineSystemFolder))}));
}

TEST(InstallerRuns, LongestFolderFillsTheParameterTextToItsLastByte)
{
    resetFakeSystem(folderOfLength(206));
    fakeSystem.answerYes = true;
    fakeSystem.entries = {besideProgram("Install.exe"), besideProgram("glut32.dll")};
    runInstaller();
    const Operations& calls = fakeSystem.operations;
    const auto started = std::find_if(calls.begin(), calls.end(), [](const Operation& call) {
        return call.name == "startProgram";
    });
    ASSERT_NE(started, calls.end());
    EXPECT_EQ(started->arguments[1].size(), 255u);
}

// Where the two files are copied from, for programs run from folders of every
// length, and when the program's path is not known: beside the program, or by
// their bare names in the current directory when no name fits beside it.
TEST(InstallerRuns, CopiesFromTheProgramsFolderOrElseTheCurrentDirectory)
{
    const std::string longest = "C:\\" + std::string(244, 'x');  // 247 characters
    const struct {
        const char* what;
        std::string programPath;
        std::string saverSource, librarySource;
    } cases[] = {
        {"started by its full path from another folder", besideProgram("Install.exe"),
         besideProgram("Install.exe"), besideProgram("glut32.dll")},
        {"in a drive's top folder", "C:\\Install.exe", "C:\\Install.exe", "C:\\glut32.dll"},
        {"renamed: the files of the bare names beside it", "D:\\Saver\\setup.exe", "D:\\Saver\\Install.exe",
         "D:\\Saver\\glut32.dll"},
        {"the longest folder with room for both names", longest + "\\Install.exe", longest + "\\Install.exe",
         longest + "\\glut32.dll"},
        {"one more character: no room for Install.exe", longest + "y\\a.exe", "Install.exe", "glut32.dll"},
        {"a path cut short by the buffer", "C:\\" + std::string(300, 'x') + "\\Install.exe", "Install.exe",
         "glut32.dll"},
        {"no path at all", "", "Install.exe", "glut32.dll"},
        {"a path without a folder", "Install.exe", "Install.exe", "glut32.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(kWineSystemFolder);
        fakeSystem.programPath = c.programPath;
        fakeSystem.answerYes = true;
        runInstaller();
        std::vector<std::string> sources;
        for (const Operation& call : fakeSystem.operations) {
            if (call.name == "copyFileReplacing")
                sources.push_back(call.arguments[0]);
        }
        EXPECT_EQ(sources, (std::vector<std::string>{c.saverSource, c.librarySource}));
    }
}

}  // namespace
