// The self-installation against a recording fake of its system calls: every
// case checks the whole sequence of calls, with their texts and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "base/version.h"
#include "install/glut_library.h"
#include "install/installer.h"
#include "tests/install/fake_install_platform.h"
#include "tests/install/library_images.h"

namespace {

using Operations = std::vector<Operation>;

const std::string kCaption = "OpenGL Nimbral ScreenSaver";
const std::string kPrompt =
    "Nimbral ScreenSaver 1.0.0 is not currently installed.\n\nWould you like to install it?";
const std::string kNoFolderError = "Installation Error: Can't find system folder.";
const std::string kSaverCopyError = "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.";
const std::string kLibraryCopyError = "Installation Error: Can't copy 'glut32.dll' to system folder.";
const std::string kWineSystemFolder = "C:\\windows\\system32";
// Where the fake's program runs from (FakeInstallSystem::programPath).
const std::string kProgramFolder = "C:\\Users\\me\\Downloads\\Nimbral";
const FileVersion kRunningVersion{{1, 0, 0, 0}};
// What the boxes about glut32.dll advise, by where it is wanting.
const std::string kExtractAdvice = "Install.exe needs glut32.dll in the same folder. Extract the whole zip "
                                   "file first (right-click it and choose \"Extract All...\"), then run "
                                   "Install.exe from the extracted folder.";
const std::string kDownloadAgainAdvice = "This glut32.dll was damaged or changed after it was downloaded. "
                                         "Download Nimbral again, extract the whole "
                                         "new zip file and run Install.exe from the extracted folder.";
const std::string kRunAgainAdvice =
    "Run Install.exe again from the folder where you extracted Nimbral, and answer Yes: it puts a working "
    "glut32.dll in place. If you no longer have that folder, download Nimbral again.";
const std::string kMissingLibraryBox = std::string(kMissingGlutLibraryLine) + "\n\n" + kExtractAdvice;
const std::string kAdministratorAdvice =
    "Run Install.exe as an administrator: right-click it and choose \"Run as administrator\".";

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
    return "An older Nimbral ScreenSaver (" + installed +
           ") is installed.\n\nWould you like to replace it with " + running + "?";
}

Operation lookUp()
{
    return {"systemFolder", {}};
}
Operation lookUpProgram()
{
    return {"programPath", {}};
}
Operation kindOf(const std::string& path)
{
    return {"entryKind", {path}};
}
Operation contentsOf(const std::string& path)
{
    return {"fileContents", {path}};
}
Operation versionOf(const std::string& path)
{
    return {"fileVersion", {path}};
}
Operation ask(const std::string& text = kPrompt)
{
    return {"askYesNo", {kCaption, text}};
}
Operation errorBox(const std::string& text)
{
    return {"showErrorBox", {kCaption, text}};
}
Operation end(unsigned status = 0)
{
    return {"endProcess", {std::to_string(status)}};
}
Operation lock()
{
    return {"takeInstallerLock", {}};
}
Operation unlock()
{
    return {"releaseInstallerLock", {}};
}
Operation unmark(const std::string& path)
{
    return {"removeDownloadMark", {path}};
}
Operation clearMark(const std::string& path)
{
    return {"clearReadOnly", {path}};
}
Operation elevate()
{
    return {"startElevatedAndWait", {besideProgram("Install.exe"), "/install"}};
}

Operation copyErrorBox(const std::string& error, const std::string& reason, const std::string& advice = "")
{
    return errorBox(error + "\n" + reason + (advice.empty() ? "" : "\n\n" + advice));
}

Operation copy(const std::string& source, const std::string& destination)
{
    return {"copyFileReplacing", {source, destination}};
}

Operation askControlPanel(const std::string& folder)
{
    return {"startProgram", {"Rundll32.exe", "desk.cpl,InstallScreenSaver " + saverPath(folder), folder}};
}

Operations withTail(Operations head, const Operations& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A library file checked as data: whether it is there, and what it holds.
Operations libraryChecked(const std::string& path, bool present)
{
    return present ? Operations{kindOf(path), contentsOf(path)} : Operations{kindOf(path)};
}

// The calls that find the files to copy and check the library: the system
// folder's, and where that one is missing the one beside the program.
Operations sourcesFound(const std::string& folder, bool libraryInstalled, bool librarySource = true)
{
    Operations calls = withTail({lookUpProgram()}, libraryChecked(libraryPath(folder), libraryInstalled));
    if (!libraryInstalled)
        calls = withTail(calls, libraryChecked(besideProgram("glut32.dll"), librarySource));
    return calls;
}

// The calls that look at the installed screen saver, before any version is read.
Operations saverLookedAt(const std::string& folder)
{
    return {lookUp(), kindOf(saverPath(folder))};
}

// The calls that find the version the first installation's question names.
Operations runningVersionRead(const std::string& folder)
{
    return withTail(saverLookedAt(folder), {lookUpProgram(), versionOf(besideProgram("Install.exe"))});
}

// The calls up to and including the question of a first installation.
Operations untilAsked(const std::string& folder, bool libraryInstalled = false)
{
    return withTail(withTail(runningVersionRead(folder), sourcesFound(folder, libraryInstalled)),
                    {lock(), ask()});
}

// The calls that compare the versions of an installed file and the program.
Operations versionsCompared(const std::string& folder)
{
    return withTail(saverLookedAt(folder),
                    {lookUpProgram(), versionOf(besideProgram("Install.exe")), versionOf(saverPath(folder))});
}

// The copies after Yes, with both sources beside the program, each copy's
// download mark removed; `replacing` an installed copy the user agreed to
// replace.
Operations copies(const std::string& f, bool copiesLibrary, bool replacing = false)
{
    Operations calls;
    if (replacing)
        calls.push_back(clearMark(saverPath(f)));
    calls.insert(calls.end(), {copy(besideProgram("Install.exe"), saverPath(f)), unmark(saverPath(f))});
    if (copiesLibrary)
        calls.insert(calls.end(),
                     {copy(besideProgram("glut32.dll"), libraryPath(f)), unmark(libraryPath(f))});
    return calls;
}

// The whole installation after Yes: the copies, then the control panel asked
// to select the screen saver, and the end.
Operations installation(const std::string& f, bool copiesLibrary, bool replacing = false)
{
    return withTail(copies(f, copiesLibrary, replacing), {askControlPanel(f), end()});
}

Operations installsBoth(const std::string& f)
{
    return withTail(untilAsked(f), installation(f, true));
}

enum Entry : unsigned {
    kSaverSource = 1,         // the program's own file, of the running version
    kLibrarySource = 2,       // "glut32.dll" beside the program
    kSaverInstalled = 4,      // the installed screen saver, of the running version
    kLibraryInstalled = 8,    // "glut32.dll" in the system folder
    kSaverFolder = 16,        // a folder of the installed screen saver's name
    kLibraryUnwritable = 32,  // the library's copy in the system folder is refused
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
    {"InstalledCopyOfTheSameVersion", kWineSystemFolder, kBothSources | kSaverInstalled | kLibraryInstalled,
     true, [](const std::string& f) { return withTail(versionsCompared(f), sourcesFound(f, true)); }},
    {"FolderCountsAsInstalled", kWineSystemFolder, kBothSources | kSaverFolder, true, saverLookedAt},
    {"AnswerNo", kWineSystemFolder, kBothSources, false,
     [](const std::string& f) { return withTail(untilAsked(f), {unlock()}); }},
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
         return withTail(untilAsked(f),
                         {copy(besideProgram("Install.exe"), saverPath(f)), unmark(saverPath(f)),
                          copy(besideProgram("glut32.dll"), libraryPath(f)), askControlPanel(f),
                          copyErrorBox(kLibraryCopyError, kAccessDeniedReason, kAdministratorAdvice), end()});
     }},
    // Nothing is asked that could only install a program that cannot start.
    {"NoLibraryAnywhereSaysSoBeforeAsking", kWineSystemFolder, kSaverSource, true,
     [](const std::string& f) {
         return withTail(withTail(runningVersionRead(f), sourcesFound(f, false, false)),
                         {lock(), errorBox(kMissingLibraryBox), end()});
     }},
    {"FolderNotFound", "", kBothSources, true,
     [](const std::string&) {
         return Operations{lookUp(), errorBox(kNoFolderError)};
     }},
    // No length is too long: every path and the control panel's parameters are
    // built whole, far past the 260 characters of the ANSI calls.
    {"Folder300", folderOfLength(300), kBothSources, true, installsBoth},
    {"Folder5000", folderOfLength(5000), kBothSources, true, installsBoth},
    // No library anywhere to put in place: nothing is offered here, and the
    // first GLUT call's check says what is wrong.
    {"Folder5000InstalledCopyFound", folderOfLength(5000), kSaverInstalled | kSaverSource, true,
     [](const std::string& f) { return withTail(versionsCompared(f), sourcesFound(f, false, false)); }},
};

class InstallerTest : public testing::TestWithParam<InstallCase> {};

TEST_P(InstallerTest, MakesExactlyTheExpectedCalls)
{
    const InstallCase& c = GetParam();
    setUpSystem(c);
    runInstaller(InstallerStart::kAsked);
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
    runInstaller(InstallerStart::kAsked);
    runInstaller(InstallerStart::kAsked);
    const Operations declined = withTail(untilAsked(kWineSystemFolder), {unlock()});
    EXPECT_EQ(fakeSystem.operations, withTail(declined, declined));
}

TEST(InstallerRuns, AfterInstallingTheNextStartGoesOnWithoutABox)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion}, {besideProgram("glut32.dll"), {}}};
    fakeSystem.answerYes = true;
    runInstaller(InstallerStart::kAsked);
    fakeSystem.operations.clear();
    runInstaller(InstallerStart::kAsked);
    EXPECT_EQ(fakeSystem.operations,
              withTail(versionsCompared(kWineSystemFolder), sourcesFound(kWineSystemFolder, true)));
}

// The first question names the version of the program that runs, as its
// version resource carries it (made from the project's version), in the form
// of the update question and the about box; the project's version where the
// resource cannot be read.
TEST(InstallerRuns, TheFirstQuestionNamesTheRunningReleasesVersion)
{
    const struct {
        const char* what;
        std::optional<FileVersion> running;
        std::string named;
    } cases[] = {
        {"a later release", FileVersion{{1, 1, 0, 0}}, "1.1.0"},
        {"a build number", FileVersion{{2, 0, 3, 7}}, "2.0.3.7"},
        {"no version resource", std::nullopt, NIMBRAL_VERSION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(kWineSystemFolder);
        fakeSystem.files = {{besideProgram("Install.exe"), c.running}, {besideProgram("glut32.dll"), {}}};
        runInstaller(InstallerStart::kAsked);
        EXPECT_EQ(fakeSystem.operations.at(fakeSystem.operations.size() - 2),
                  ask("Nimbral ScreenSaver " + c.named +
                      " is not currently installed.\n\nWould you like to install it?"));
    }
}

// A second start while another installer asks or copies (a double-click made
// twice) shows nothing, neither the question nor a box about the library, and
// ends with 0.
TEST(InstallerRuns, ASecondInstallerWhileTheFirstRunsShowsNothing)
{
    const std::string f = kWineSystemFolder;
    const struct {
        const char* what;
        bool librarySource;
        Operations looked;
    } cases[] = {
        {"the question", true, withTail(runningVersionRead(f), sourcesFound(f, false))},
        {"the box of a missing library", false,
         withTail(runningVersionRead(f), sourcesFound(f, false, false))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        fakeSystem.answerYes = true;
        fakeSystem.anotherInstallerRuns = true;
        fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion}};
        if (c.librarySource)
            fakeSystem.files[besideProgram("glut32.dll")] = std::nullopt;
        runInstaller(InstallerStart::kAsked);
        EXPECT_EQ(fakeSystem.operations, withTail(c.looked, {lock(), end()}));
    }
}

// Files extracted by Explorer from a downloaded zip carry the download's mark,
// which a copy takes along: no installed file keeps it, whichever start copied
// it, and the files the user extracted keep theirs.
TEST(InstallerRuns, NoInstalledFileKeepsTheDownloadMark)
{
    const std::set<std::string> sources{besideProgram("Install.exe"), besideProgram("glut32.dll")};
    for (const bool needsApproval : {false, true}) {
        SCOPED_TRACE(needsApproval ? "copied by the approved start" : "copied by the user's start");
        resetFakeSystem(kWineSystemFolder);
        fakeSystem.answerYes = true;
        fakeSystem.systemFolderNeedsAdministrator = needsApproval;
        fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                            {besideProgram("glut32.dll"), {}}};
        fakeSystem.downloadMarked = sources;
        runInstaller(InstallerStart::kAsked);
        EXPECT_EQ(fakeSystem.files.count(saverPath(kWineSystemFolder)), 1u);
        EXPECT_EQ(fakeSystem.files.count(libraryPath(kWineSystemFolder)), 1u);
        EXPECT_EQ(fakeSystem.downloadMarked, sources);
    }
}

// Where a box tells the user to run the installer again, it names the file that
// ran, as a browser names a second download.
TEST(InstallerBoxes, NameTheInstallerByItsOwnFileName)
{
    const std::string program = "D:\\Saver\\Nimbral (1).exe";
    const std::string f = kWineSystemFolder;
    const struct {
        const char* what;
        bool librarySource;
        bool needsApproval;
        ElevatedStart start;
        bool saverInUse;
        std::string said;
    } cases[] = {
        {"no library beside it", false, false, ElevatedStart::kEnded, false,
         "Nimbral (1).exe needs glut32.dll in the same folder."},
        {"the approval declined", true, true, ElevatedStart::kDeclined, false,
         "run Nimbral (1).exe again and choose Yes"},
        {"no approval asked", true, true, ElevatedStart::kFailed, false,
         "Run Nimbral (1).exe as an administrator"},
        {"the installed copy in use", true, false, ElevatedStart::kEnded, true,
         "then run Nimbral (1).exe again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        fakeSystem.programPath = program;
        fakeSystem.answerYes = true;
        fakeSystem.systemFolderNeedsAdministrator = c.needsApproval;
        fakeSystem.elevatedStart = c.start;
        fakeSystem.files = {{program, kRunningVersion}};
        if (c.librarySource)
            fakeSystem.files["D:\\Saver\\glut32.dll"] = std::nullopt;
        if (c.saverInUse) {
            fakeSystem.files[saverPath(f)] = FileVersion{{0, 9, 0, 0}};
            fakeSystem.inUse.insert(saverPath(f));
        }
        runInstaller(InstallerStart::kAsked);
        const auto box = std::find_if(fakeSystem.operations.rbegin(), fakeSystem.operations.rend(),
                                      [](const Operation& call) { return call.name == "showErrorBox"; });
        ASSERT_NE(box, fakeSystem.operations.rend());
        EXPECT_NE(box->arguments.at(1).find(c.said), std::string::npos) << box->arguments.at(1);
    }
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
        runInstaller(InstallerStart::kAsked);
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
        {"older build", FileVersion{{1, 0, 0, 0}}, FileVersion{{1, 0, 0, 7}},
         updatePrompt("1.0.0", "1.0.0.7")},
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
        runInstaller(InstallerStart::kAsked);
        Operations expected = versionsCompared(kWineSystemFolder);
        // Without the program's own version the installed one is not read.
        if (!c.running)
            expected.pop_back();
        expected = withTail(expected, sourcesFound(kWineSystemFolder, true));
        if (c.question)
            expected = withTail(expected, {lock(), ask(*c.question), unlock()});
        EXPECT_EQ(fakeSystem.operations, expected);
    }
}

TEST(InstallerUpdates, ProgramPathUnknownOffersNothing)
{
    resetFakeSystem(kWineSystemFolder);
    fakeSystem.programPath = "";
    fakeSystem.files = {{saverPath(kWineSystemFolder), FileVersion{{0, 9, 0, 0}}}};
    runInstaller(InstallerStart::kAsked);
    const std::string f = kWineSystemFolder;
    EXPECT_EQ(fakeSystem.operations,
              withTail(saverLookedAt(f),
                       {lookUpProgram(), lookUpProgram(), kindOf(libraryPath(f)), kindOf("glut32.dll")}));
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
                runInstaller(InstallerStart::kAsked);
                Operations expected =
                    withTail(withTail(versionsCompared(f), sourcesFound(f, libraryInstalled)),
                             {lock(), ask(updatePrompt("0.9.0", "1.0.0"))});
                expected =
                    withTail(expected, yes ? installation(f, !libraryInstalled, true) : Operations{unlock()});
                EXPECT_EQ(fakeSystem.operations, expected);
                EXPECT_EQ(fakeSystem.files.at(saverPath(f))->parts, (yes ? kRunningVersion : older).parts);
                EXPECT_EQ(fakeSystem.readOnly.count(saverPath(f)) != 0, readOnly && !yes);
            }
        }
    }
}

// A library that fails the check as data is never copied, and one in the
// system folder that fails it is replaced by a good one beside the program;
// with no good one at hand, nothing is asked or installed, and the box names
// the file that is wrong.
TEST(InstallerLibraries, OnlyALibraryThatPassesTheCheckIsCopiedOrKept)
{
    const std::string f = kWineSystemFolder;
    const std::string text = "not a library\r\n";
    const std::string thirtyTwoBit = libraryImage({"glutInit"}, k32BitLibrary);
    const std::string incomplete = glutLibraryImageWithout("glutSwapBuffers");
    const std::string notLoadable = "The file is damaged, or it is not a 64-bit Windows library.";
    const std::string lacks =
        "It is not a complete GLUT library: a part Nimbral draws with is missing.\nMissing: glutSwapBuffers";
    auto unusable = [&](const std::string& path, const std::string& fault, const std::string& advice) {
        return errorBox("Nimbral can't use the GLUT library " + path + ".\n" + fault + "\n\n" + advice);
    };
    const struct {
        const char* what;
        std::optional<std::string> installed, beside;  // none: no file
        Operations outcome;                            // after the checks
    } cases[] = {
        {"a text in the system folder is replaced", text, glutLibraryImage(),
         withTail({lock(), ask()}, installation(f, true))},
        {"a 32-bit one in the system folder is replaced", thirtyTwoBit, glutLibraryImage(),
         withTail({lock(), ask()}, installation(f, true))},
        {"an incomplete one in the system folder is replaced", incomplete, glutLibraryImage(),
         withTail({lock(), ask()}, installation(f, true))},
        // Extracting the same download again gives the same file.
        {"a 32-bit one beside the program is never copied",
         std::nullopt,
         thirtyTwoBit,
         {lock(), unusable(besideProgram("glut32.dll"), notLoadable, kDownloadAgainAdvice), end()}},
        {"an incomplete one beside the program is never copied",
         text,
         incomplete,
         {lock(), unusable(besideProgram("glut32.dll"), lacks, kDownloadAgainAdvice), end()}},
        {"a text in the system folder and none beside the program",
         text,
         std::nullopt,
         {lock(), unusable(libraryPath(f), notLoadable, kExtractAdvice), end()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        fakeSystem.answerYes = true;
        fakeSystem.files[besideProgram("Install.exe")] = kRunningVersion;
        for (const auto& [path, content] :
             {std::pair{libraryPath(f), c.installed}, std::pair{besideProgram("glut32.dll"), c.beside}}) {
            if (content) {
                fakeSystem.files[path] = std::nullopt;
                fakeSystem.contents[path] = *content;
            }
        }
        runInstaller(InstallerStart::kAsked);
        const Operations checks =
            withTail(withTail({lookUpProgram()}, libraryChecked(libraryPath(f), c.installed.has_value())),
                     libraryChecked(besideProgram("glut32.dll"), c.beside.has_value()));
        EXPECT_EQ(fakeSystem.operations, withTail(withTail(runningVersionRead(f), checks), c.outcome));
    }
}

// The screen saver installed at this version or a newer one, its library
// missing or unusable: a start beside a good library offers to put it back,
// and Yes copies it alone.
TEST(InstallerLibraries, ARunBesideAGoodLibraryOffersToRepairTheInstalledOne)
{
    const std::string f = kWineSystemFolder;
    const std::string missingPrompt = "Nimbral ScreenSaver is installed, but its GLUT library glut32.dll is "
                                      "missing.\n\nWould you like to put "
                                      "a working one in place?";
    const std::string unusablePrompt = "Nimbral ScreenSaver is installed, but its GLUT library glut32.dll "
                                       "cannot be used.\n\nWould you like to "
                                       "put a working one in place?";
    for (const bool present : {false, true}) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(present ? "unusable" : "missing") + (yes ? ", Yes" : ", No"));
            resetFakeSystem(f);
            fakeSystem.answerYes = yes;
            fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                                {besideProgram("glut32.dll"), std::nullopt},
                                {saverPath(f), FileVersion{{1, 1, 0, 0}}}};
            if (present) {
                fakeSystem.files[libraryPath(f)] = std::nullopt;
                fakeSystem.contents[libraryPath(f)] = "not a library";
            }
            runInstaller(InstallerStart::kAsked);
            Operations expected = withTail(withTail(versionsCompared(f), {lookUpProgram()}),
                                           libraryChecked(libraryPath(f), present));
            expected = withTail(withTail(expected, libraryChecked(besideProgram("glut32.dll"), true)),
                                {lock(), ask(present ? unusablePrompt : missingPrompt)});
            expected = withTail(expected, yes ? Operations{copy(besideProgram("glut32.dll"), libraryPath(f)),
                                                           unmark(libraryPath(f)), end()}
                                              : Operations{unlock()});
            EXPECT_EQ(fakeSystem.operations, expected);
            // A good library is there only after Yes.
            EXPECT_EQ(fakeSystem.files.count(libraryPath(f)) == 1 &&
                          fakeSystem.contents.count(libraryPath(f)) == 0,
                      yes);
        }
    }
}

// The first copy refused for lack of rights: the program starts itself again,
// once, with the administrator's rights, to copy only, and waits for it. That
// start (the fake runs it in place, between its start and "elevatedStartEnded")
// asks nothing, takes no lock and never opens the control panel: it reports
// its copies in its exit status. The user's own start then asks the control
// panel to select the screen saver, in the user's own profile, and shows the
// box of a copy that failed. A declined or failed approval opens nothing.
TEST(InstallerElevation, TheUsersOwnStartSelectsWhatTheApprovedStartCopied)
{
    const std::string f = kWineSystemFolder;
    const std::string declined =
        "Installing Nimbral ScreenSaver needs an administrator's approval, which was not given. Nothing was "
        "changed.\n\nTo install it, run Install.exe again and choose Yes when Windows asks for the approval.";
    const Operation refused = copy(besideProgram("Install.exe"), saverPath(f));
    const Operations elevatedStartLooks = withTail(runningVersionRead(f), sourcesFound(f, false));
    // Which copy failed, and Windows' code for it, in bits an application may use.
    const unsigned saverRefused = 0x20010000 | 5, libraryInUse = 0x20020000 | 32;
    const struct {
        const char* what;
        ElevatedStart start;
        bool approvalGivesRights;
        bool libraryInUse;
        Operations elevated;  // the elevated start's calls, where it ran
        Operations after;     // the user's start's, after it
        bool saverInstalled;
    } cases[] = {
        {"approved",
         ElevatedStart::kEnded,
         true,
         false,
         withTail(copies(f, true), {end()}),
         {askControlPanel(f), end()},
         true},
        {"approved, the library's copy refused",
         ElevatedStart::kEnded,
         true,
         true,
         withTail(copies(f, false), {copy(besideProgram("glut32.dll"), libraryPath(f)), end(libraryInUse)}),
         {askControlPanel(f),
          copyErrorBox(kLibraryCopyError, kSharingViolationReason,
                       "Close the Screen Saver Settings (their preview runs the installed copy), then run "
                       "Install.exe again."),
          end()},
         true},
        {"approved, and refused all the same",
         ElevatedStart::kEnded,
         false,
         false,
         {refused, end(saverRefused)},
         {copyErrorBox(kSaverCopyError, kAccessDeniedReason, kAdministratorAdvice), end()},
         false},
        {"declined", ElevatedStart::kDeclined, true, false, {}, {errorBox(declined), end()}, false},
        {"no start made",
         ElevatedStart::kFailed,
         true,
         false,
         {},
         {copyErrorBox(kSaverCopyError, kAccessDeniedReason, kAdministratorAdvice), end()},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        fakeSystem.answerYes = true;
        fakeSystem.systemFolderNeedsAdministrator = true;
        fakeSystem.elevatedStart = c.start;
        fakeSystem.approvalGivesRights = c.approvalGivesRights;
        if (c.libraryInUse)
            fakeSystem.inUse.insert(libraryPath(f));
        fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                            {besideProgram("glut32.dll"), {}}};
        runInstaller(InstallerStart::kAsked);
        Operations expected = withTail(untilAsked(f), {refused, lookUpProgram(), elevate()});
        if (c.start == ElevatedStart::kEnded)
            expected = withTail(withTail(withTail(expected, elevatedStartLooks), c.elevated),
                                {{"elevatedStartEnded", {}}});
        EXPECT_EQ(fakeSystem.operations, withTail(expected, c.after));
        EXPECT_EQ(fakeSystem.files.count(saverPath(f)), c.saverInstalled ? 1u : 0u);
    }
}

// The start with the installing switch asks nothing, shows no box of a copy
// and opens nothing: with the rights it installs, or repairs, and ends with 0;
// nothing to do, it ends with 0; refused all the same, its status says which
// copy failed and why, for the user's start to tell.
TEST(InstallerElevation, TheElevatedStartOnlyCopiesAndReportsInItsStatus)
{
    const std::string f = kWineSystemFolder;
    const struct {
        const char* what;
        bool elevated;
        bool saverInstalled;
        bool libraryInstalled;
        Operations expected;
    } cases[] = {
        {"installs", true, false, false,
         withTail(withTail(runningVersionRead(f), sourcesFound(f, false)),
                  withTail(copies(f, true), {end()}))},
        {"repairs", true, true, false,
         withTail(withTail(versionsCompared(f), sourcesFound(f, false)),
                  {copy(besideProgram("glut32.dll"), libraryPath(f)), unmark(libraryPath(f)), end()})},
        {"nothing to do", true, true, true,
         withTail(withTail(versionsCompared(f), sourcesFound(f, true)), {end()})},
        {"refused all the same", false, false, false,
         withTail(withTail(runningVersionRead(f), sourcesFound(f, false)),
                  {copy(besideProgram("Install.exe"), saverPath(f)), end(0x20010005)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        fakeSystem.systemFolderNeedsAdministrator = true;
        fakeSystem.elevated = c.elevated;
        fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                            {besideProgram("glut32.dll"), {}}};
        if (c.saverInstalled)
            fakeSystem.files[saverPath(f)] = kRunningVersion;
        if (c.libraryInstalled)
            fakeSystem.files[libraryPath(f)] = std::nullopt;
        runInstaller(InstallerStart::kInstallOnly);
        EXPECT_EQ(fakeSystem.operations, c.expected);
    }
}

// The repair of the library alone, approved: the elevated start copies it, and
// the user's start has no screen saver to hand to the control panel.
TEST(InstallerElevation, AnApprovedRepairOpensNothing)
{
    const std::string f = kWineSystemFolder;
    resetFakeSystem(f);
    fakeSystem.answerYes = true;
    fakeSystem.systemFolderNeedsAdministrator = true;
    fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                        {besideProgram("glut32.dll"), {}},
                        {saverPath(f), kRunningVersion}};
    runInstaller(InstallerStart::kAsked);
    const Operations repairLooks = withTail(versionsCompared(f), sourcesFound(f, false));
    const Operation libraryCopy = copy(besideProgram("glut32.dll"), libraryPath(f));
    const std::string prompt =
        "Nimbral ScreenSaver is installed, but its GLUT library glut32.dll is missing.\n\n"
        "Would you like to put a working one in place?";
    Operations expected =
        withTail(repairLooks, {lock(), ask(prompt), libraryCopy, lookUpProgram(), elevate()});
    expected = withTail(withTail(expected, repairLooks),
                        {libraryCopy, unmark(libraryPath(f)), end(), {"elevatedStartEnded", {}}, end()});
    EXPECT_EQ(fakeSystem.operations, expected);
    EXPECT_EQ(fakeSystem.files.count(libraryPath(f)), 1u);
}

// An installed copy that a running preview holds open: the box says to close
// the settings, and nothing else is done.
TEST(InstallerUpdates, ACopyInUseSaysToCloseTheScreenSaverSettings)
{
    const std::string f = kWineSystemFolder;
    resetFakeSystem(f);
    fakeSystem.answerYes = true;
    fakeSystem.files = {{besideProgram("Install.exe"), kRunningVersion},
                        {besideProgram("glut32.dll"), {}},
                        {saverPath(f), FileVersion{{0, 9, 0, 0}}},
                        {libraryPath(f), {}}};
    fakeSystem.inUse.insert(saverPath(f));
    runInstaller(InstallerStart::kAsked);
    const Operations expected =
        withTail(withTail(versionsCompared(f), sourcesFound(f, true)),
                 {lock(), ask(updatePrompt("0.9.0", "1.0.0")), clearMark(saverPath(f)),
                  copy(besideProgram("Install.exe"), saverPath(f))});
    EXPECT_EQ(
        fakeSystem.operations,
        withTail(expected, {copyErrorBox(kSaverCopyError, kSharingViolationReason,
                                         "Close the Screen Saver Settings (their preview runs the installed "
                                         "copy), then run Install.exe again."),
                            end()}));
}

// Before the first GLUT call: the library beside the program, else the system
// folder's, loaded by its full path; one that does not load, or lacks an entry
// point, gives the box that says so, with the system's reason, what fixes it
// where it stands, and the end. The installed screen saver, whatever the case
// of its folder's name, says to run the installer again, and nothing of a zip.
TEST(GlutLibrary, EveryLibraryFaultGivesItsOwnBoxBeforeTheFirstGlutCall)
{
    const std::string f = kWineSystemFolder;
    const std::string installedSaver = saverPath(f);
    const std::string shortNamed = "C:\\WINDOWS\\System32\\NIMBRA~1.SCR";
    const std::string notFound = "The specified module could not be found.";
    const std::string badFormat = "Bad EXE format for glut32.dll.";
    const std::string missing = std::string(kMissingGlutLibraryLine) + "\n" + notFound + "\n\n";
    const std::string notLoaded = "Nimbral can't use the GLUT library " + libraryPath(f) +
                                  ".\nWindows could not load it.\n" + badFormat + "\n\n";
    const struct {
        const char* what;
        std::string program;  // empty: the installer in the Downloads folder
        bool beside, installed;
        std::optional<std::string> loadFailure;
        std::set<std::string> lacking;
        std::string box;  // empty: none
    } cases[] = {
        {"beside the program", "", true, true, std::nullopt, {}, ""},
        {"in the system folder", "", false, true, std::nullopt, {}, ""},
        {"nowhere", "", false, false, notFound, {}, missing + kExtractAdvice},
        {"not loadable", "", false, true, badFormat, {}, notLoaded + kExtractAdvice},
        {"lacking an entry point",
         "",
         true,
         false,
         std::nullopt,
         {"glutIdleFunc"},
         "Nimbral can't use the GLUT library " + besideProgram("glut32.dll") +
             ".\nIt is not a complete GLUT library: a part Nimbral draws with is missing.\nMissing: "
             "glutIdleFunc\n\n" +
             kDownloadAgainAdvice},
        {"the installed copy's gone", installedSaver, false, false, notFound, {}, missing + kRunAgainAdvice},
        {"the installed copy's unusable",
         installedSaver,
         false,
         true,
         badFormat,
         {},
         notLoaded + kRunAgainAdvice},
        {"the installed copy started by its short name",
         shortNamed,
         false,
         false,
         notFound,
         {},
         missing + kRunAgainAdvice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFakeSystem(f);
        if (!c.program.empty())
            fakeSystem.programPath = c.program;
        const std::string beside =
            fakeSystem.programPath.substr(0, fakeSystem.programPath.rfind('\\') + 1) + "glut32.dll";
        if (c.beside)
            fakeSystem.files[beside] = std::nullopt;
        if (c.installed)
            fakeSystem.files[libraryPath(f)] = std::nullopt;
        fakeSystem.libraryLoadFailure = c.loadFailure;
        fakeSystem.functionsLacking = c.lacking;
        requireGlutLibrary();
        const bool besideFound = fakeSystem.files.count(beside) != 0;
        const std::string used = besideFound ? beside : libraryPath(f);
        Operations expected{lookUpProgram(), kindOf(beside)};
        if (!besideFound)
            expected.push_back(lookUp());
        expected.push_back({"libraryLoadFailure", {used}});
        if (c.loadFailure)
            expected.push_back(kindOf(used));
        if (!c.box.empty())
            expected = withTail(expected, {lookUpProgram(), lookUp(), errorBox(c.box), end()});
        EXPECT_EQ(fakeSystem.operations, expected);
    }
}

}  // namespace
