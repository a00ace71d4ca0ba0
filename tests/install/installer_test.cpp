// The self-installation against a recording fake of its system calls: every
// case checks the whole sequence of calls, with their texts and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "install/glut_library.h"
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
const FileVersion kRunningVersion{{1, 0, 0, 0}};
const std::string kMissingLibraryBox = std::string(kMissingGlutLibraryLine) + "\n\n" + kMissingGlutLibraryAdvice;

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

std::string updatePrompt(const std::string& installed, const std::string& running)
{
    return "An older Nimbral ScreenSaver (" + installed + ") is installed.\n\nWould you like to replace it with " +
           running + "?";
}

Operation lookUp() { return {"systemFolder", {}}; }
Operation lookUpProgram() { return {"programPath", {}}; }
Operation kindOf(const std::string& path) { return {"entryKind", {path}}; }
Operation versionOf(const std::string& path) { return {"fileVersion", {path}}; }
Operation ask(const std::string& text = kPrompt) { return {"askYesNo", {kCaption, text}}; }
Operation errorBox(const std::string& text) { return {"showErrorBox", {kCaption, text}}; }
Operation end() { return {"endProcess", {}}; }
Operation clearMark(const std::string& path) { return {"clearReadOnly", {path}}; }

Operation copyErrorBox(const std::string& error, const std::string& reason)
{
    return errorBox(error + "\n" + reason);
}

Operation copy(const std::string& source, const std::string& destination)
{
    return {"copyFileReplacing", {source, destination}};
}

Operation askControlPanel(const std::string& folder)
{
    return {"startProgram",
            {"Rundll32.exe", "desk.cpl,InstallScreenSaver " + saverPath(folder), folder}};
}

// The calls that find the files to copy, and that the library is at hand:
// in the system folder already, or else beside the program.
Operations sourcesFound(const std::string& folder, bool libraryInstalled)
{
    Operations calls{lookUpProgram(), kindOf(libraryPath(folder))};
    if (!libraryInstalled)
        calls.push_back(kindOf(besideProgram("glut32.dll")));
    return calls;
}

// The calls up to and including the question of a first installation.
Operations untilAsked(const std::string& folder, bool libraryInstalled = false)
{
    Operations calls{lookUp(), kindOf(saverPath(folder))};
    const Operations found = sourcesFound(folder, libraryInstalled);
    calls.insert(calls.end(), found.begin(), found.end());
    calls.push_back(ask());
    return calls;
}

// The calls that compare the versions of an installed file and the program.
Operations versionsCompared(const std::string& folder)
{
    return {lookUp(), kindOf(saverPath(folder)), lookUpProgram(), versionOf(besideProgram("Install.exe")),
            versionOf(saverPath(folder))};
}

Operations withTail(Operations head, const Operations& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The installation after Yes, with both sources beside the program;
// `replacing` an installed copy the user agreed to replace.
Operations installation(const std::string& f, bool copiesLibrary, bool replacing = false)
{
    Operations calls;
    if (replacing)
        calls.push_back(clearMark(saverPath(f)));
    calls.insert(calls.end(), {copy(besideProgram("Install.exe"), saverPath(f)), askControlPanel(f),
                               kindOf(libraryPath(f))});
    if (copiesLibrary)
        calls.push_back(copy(besideProgram("glut32.dll"), libraryPath(f)));
    calls.push_back(end());
    return calls;
}

Operations installsBoth(const std::string& f)
{
    return withTail(untilAsked(f), installation(f, true));
}

enum Entry : unsigned {
    kSaverSource = 1,        // the program's own file, of the running version
    kLibrarySource = 2,      // "glut32.dll" beside the program
    kSaverInstalled = 4,     // the installed screen saver, of the running version
    kLibraryInstalled = 8,   // "glut32.dll" in the system folder
    kSaverFolder = 16,       // a folder of the installed screen saver's name
    kLibraryUnwritable = 32, // the library's copy in the system folder is refused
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
        fakeSystem.files[besideProgram("Install.exe")] = kRunningVersion;
    if (c.entries & kLibrarySource)
        fakeSystem.files[besideProgram("glut32.dll")] = std::nullopt;
    if (c.entries & kSaverInstalled)
        fakeSystem.files[saverPath(c.folder)] = kRunningVersion;
    if (c.entries & kLibraryInstalled)
        fakeSystem.files[libraryPath(c.folder)] = std::nullopt;
    if (c.entries & kSaverFolder)
        fakeSystem.folders.insert(saverPath(c.folder));
    if (c.entries & kLibraryUnwritable)
        fakeSystem.readOnly.insert(libraryPath(c.folder));
}

const InstallCase kCases[] = {
    {"InstalledCopyOfTheSameVersion", kWineSystemFolder, kBothSources | kSaverInstalled, true, versionsCompared},
    {"FolderCountsAsInstalled", kWineSystemFolder, kBothSources | kSaverFolder, true,
     [](const std::string& f) { return Operations{lookUp(), kindOf(saverPath(f))}; }},
    {"AnswerNo", kWineSystemFolder, kBothSources, false, [](const std::string& f) { return untilAsked(f); }},
    {"AnswerYesCopiesBoth", kWineSystemFolder, kBothSources, true, installsBoth},
    {"ExistingLibraryUntouched", kWineSystemFolder, kBothSources | kLibraryInstalled, true,
     [](const std::string& f) { return withTail(untilAsked(f, true), installation(f, false)); }},
    // The program's own copy fails: its box gives the reason, and nothing else
    // is done, neither the library copied nor the control panel asked.
    {"SaverCopyFailsAndNothingElseIsDone", kWineSystemFolder, kLibrarySource, true,
     [](const std::string& f) {
         return withTail(untilAsked(f), {copy(besideProgram("Install.exe"), saverPath(f)),
                                         copyErrorBox(kSaverCopyError, kFileNotFoundReason), end()});
     }},
    {"LibraryCopyRefusedGivesTheReason", kWineSystemFolder, kBothSources | kLibraryUnwritable, true,
     [](const std::string& f) {
         return withTail(untilAsked(f), {copy(besideProgram("Install.exe"), saverPath(f)), askControlPanel(f),
                                         kindOf(libraryPath(f)), copy(besideProgram("glut32.dll"), libraryPath(f)),
                                         copyErrorBox(kLibraryCopyError, kAccessDeniedReason), end()});
     }},
    // Nothing is asked that could only install a program that cannot start.
    {"NoLibraryAnywhereSaysSoBeforeAsking", kWineSystemFolder, kSaverSource, true,
     [](const std::string& f) {
         Operations calls{lookUp(), kindOf(saverPath(f))};
         return withTail(withTail(calls, sourcesFound(f, false)), {errorBox(kMissingLibraryBox), end()});
     }},
    {"FolderNotFound", "", kBothSources, true,
     [](const std::string&) { return Operations{lookUp(), errorBox(kNoFolderError)}; }},
    // No length is too long: every path and the control panel's parameters are
    // built whole, far past the 260 characters of the ANSI calls.
    {"Folder300", folderOfLength(300), kBothSources, true, installsBoth},
    {"Folder5000", folderOfLength(5000), kBothSources, true, installsBoth},
    {"Folder5000InstalledCopyFound", folderOfLength(5000), kSaverInstalled | kSaverSource, true,
     versionsCompared},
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
    fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion}, {besideProgram("glut32.dll"), {}}};
    runInstaller();
    runInstaller();
    EXPECT_EQ(fakeSystem.operations,
              withTail(untilAsked(kWineSystemFolder), untilAsked(kWineSystemFolder)));
}

TEST(InstallerRuns, AfterInstallingTheNextStartGoesOnWithoutABox)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion}, {besideProgram("glut32.dll"), {}}};
    fakeSystem.answerYes = true;
    runInstaller();
    fakeSystem.operations.clear();
    runInstaller();
    EXPECT_EQ(fakeSystem.operations, versionsCompared(kWineSystemFolder));
}

// What is copied, for programs of every name, run from folders of every length
// and name, and when the program's path is not known: the program's own file,
// whatever other files lie beside it, and the library beside it; or else the
// files of the bare names in the current directory.
TEST(InstallerRuns, CopiesTheProgramItselfAndTheLibraryBesideIt)
{
    const std::string longFolder = "C:\\" + std::string(2000, 'x');
    const struct {
        const char* what;
        std::string programPath;
        std::string saverSource, librarySource;
    } cases[] = {
        {"started by its full path from another folder", besideProgram("Install.exe"),
         besideProgram("Install.exe"), besideProgram("glut32.dll")},
        {"in a drive's top folder", "C:\\Install.exe", "C:\\Install.exe", "C:\\glut32.dll"},
        {"saved by a browser as a second download, beside an older Install.exe", "D:\\Saver\\Install (1).exe",
         "D:\\Saver\\Install (1).exe", "D:\\Saver\\glut32.dll"},
        {"renamed", "D:\\Saver\\setup.exe", "D:\\Saver\\setup.exe", "D:\\Saver\\glut32.dll"},
        {"a folder named outside any ANSI code page", "C:\\Users\\me\\Загрузки\\下载\\Install.exe",
         "C:\\Users\\me\\Загрузки\\下载\\Install.exe", "C:\\Users\\me\\Загрузки\\下载\\glut32.dll"},
        {"a folder thousands of characters long", longFolder + "\\Install.exe", longFolder + "\\Install.exe",
         longFolder + "\\glut32.dll"},
        {"no path at all", "", "Install.exe", "glut32.dll"},
        {"a path without a folder", "Install.exe", "Install.exe", "glut32.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(kWineSystemFolder);
        fakeSystem.programPath = c.programPath;
        fakeSystem.files = {{c.saverSource, kRunningVersion},
                            {c.librarySource, std::nullopt},
                            {"D:\\Saver\\Install.exe", FileVersion{{0, 9, 0, 0}}}};
        fakeSystem.answerYes = true;
        runInstaller();
        std::vector<std::string> sources;
        for (const Operation& call : fakeSystem.operations) {
            if (call.name == "copyFileReplacing")
                sources.push_back(call.arguments[0]);
        }
        EXPECT_EQ(sources, (std::vector<std::string>{c.saverSource, c.librarySource}));
        EXPECT_EQ(fakeSystem.files.at(saverPath(kWineSystemFolder))->parts, kRunningVersion.parts);
    }
}

// An installed file is offered for replacement only when its version is older
// than the running program's, or unknown; the question shows both versions in
// the form of the about box and the release's name.
TEST(InstallerUpdates, OffersToReplaceOnlyAnOlderInstalledCopy)
{
    using Version = std::optional<FileVersion>;
    const struct {
        const char* what;
        Version installed, running;
        std::optional<std::string> question;  // none: no box
    } cases[] = {
        {"older minor version", FileVersion{{0, 9, 0, 0}}, kRunningVersion, updatePrompt("0.9.0", "1.0.0")},
        {"older patch", FileVersion{{1, 0, 0, 0}}, FileVersion{{1, 0, 2, 0}}, updatePrompt("1.0.0", "1.0.2")},
        {"older build", FileVersion{{1, 0, 0, 0}}, FileVersion{{1, 0, 0, 7}}, updatePrompt("1.0.0", "1.0.0.7")},
        {"numbers, not texts, compared", FileVersion{{1, 9, 0, 0}}, FileVersion{{1, 10, 0, 0}},
         updatePrompt("1.9.0", "1.10.0")},
        {"no version resource counts as older", std::nullopt, kRunningVersion,
         updatePrompt("unknown version", "1.0.0")},
        {"same version", kRunningVersion, kRunningVersion, std::nullopt},
        {"newer patch", FileVersion{{1, 0, 1, 0}}, kRunningVersion, std::nullopt},
        {"newer major, older minor", FileVersion{{2, 0, 0, 0}}, FileVersion{{1, 9, 0, 0}}, std::nullopt},
        {"running program's version unknown", FileVersion{{0, 1, 0, 0}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(kWineSystemFolder);
        fakeSystem.files = {{besideProgram("Install.exe"), c.running},
                            {saverPath(kWineSystemFolder), c.installed},
                            {libraryPath(kWineSystemFolder), std::nullopt}};
        runInstaller();
        Operations expected = versionsCompared(kWineSystemFolder);
        // Without the program's own version the installed one is not read.
        if (!c.running)
            expected.pop_back();
        if (c.question)
            expected = withTail(withTail(expected, sourcesFound(kWineSystemFolder, true)), {ask(*c.question)});
        EXPECT_EQ(fakeSystem.operations, expected);
    }
}

TEST(InstallerUpdates, ProgramPathUnknownOffersNothing)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.programPath = "";
    fakeSystem.files = {{saverPath(kWineSystemFolder), FileVersion{{0, 9, 0, 0}}}};
    runInstaller();
    EXPECT_EQ(fakeSystem.operations,
              (Operations{lookUp(), kindOf(saverPath(kWineSystemFolder)), lookUpProgram()}));
}

// Yes installs as a first installation does, the library copied only when
// missing, and replaces the older copy even where it is marked read-only; No
// leaves the older copy, and its mark, and lets start-up go on.
TEST(InstallerUpdates, YesReplacesTheOlderCopyEvenReadOnlyNoLeavesIt)
{
    const std::string f = kWineSystemFolder;
    const FileVersion older{{0, 9, 0, 0}};
    for (const bool readOnly : {true, false}) {
        for (const bool libraryInstalled : {true, false}) {
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(yes ? "Yes" : "No") + (libraryInstalled ? ", library there" : "") +
                             (readOnly ? ", read-only" : ""));
                resetFakeSystem(f);
                fakeSystem.answerYes = yes;
                fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                                    {besideProgram("glut32.dll"), {}},
                                    {saverPath(f), older}};
                if (libraryInstalled)
                    fakeSystem.files[libraryPath(f)] = std::nullopt;
                if (readOnly)
                    fakeSystem.readOnly.insert(saverPath(f));
                runInstaller();
                Operations expected = withTail(withTail(versionsCompared(f), sourcesFound(f, libraryInstalled)),
                                               {ask(updatePrompt("0.9.0", "1.0.0"))});
                if (yes)
                    expected = withTail(expected, installation(f, !libraryInstalled, true));
                EXPECT_EQ(fakeSystem.operations, expected);
                EXPECT_EQ(fakeSystem.files.at(saverPath(f))->parts, (yes ? kRunningVersion : older).parts);
                EXPECT_EQ(fakeSystem.readOnly.count(saverPath(f)) != 0, readOnly && !yes);
            }
        }
    }
}

// Before the first GLUT call: a library that loads lets start-up go on; one that
// does not gives the box that names it, with the system's reason, and the end.
TEST(GlutLibrary, MissingLibraryGivesTheBoxWithTheReasonAndEnds)
{
    const std::string notFound = "The specified module could not be found.";
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads ? "loads" : "does not load");
        resetFakeSystem(kWineSystemFolder);
        if (!loads)
            fakeSystem.libraryLoadFailure = notFound;
        requireGlutLibrary();
        Operations expected{{"libraryLoadFailure", {"glut32.dll"}}};
        if (!loads)
            expected = withTail(expected, {errorBox(std::string(kMissingGlutLibraryLine) + "\n" + notFound +
                                                    "\n\n" + kMissingGlutLibraryAdvice),
                                           end()});
        EXPECT_EQ(fakeSystem.operations, expected);
    }
}

}  // namespace
