/*
 * Runs the program's start-up. The order is: require the settings store, prepare the program
 * folder, take the single-instance lock, read the language and Special settings, run compaction
 * between showing and unloading the splash, open the database, add missing daily indexes, and then
 * show the frame window. Every window or UI step is an optional hook in StartupHooks, and run
 * skips any hook left empty. No setting is saved until the lock is held, and the connection opens
 * only after CompactAtStart returns.
 */
#include "appdata/Startup.h"

#include <QDate>

#include <charconv>

#include "appdata/AppError.h"
#include "appdata/AsciiLower.h"
#include "appdata/DataFolder.h"
#include "appdata/ErrorLog.h"
#include "appdata/Globals.h"
#include "appdata/ProcNames.h"
#include "appdata/Schema.h"
#include "db/Error.h"

namespace tarnwick {

namespace {

// An empty std::function is skipped rather than called.
void run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

// Converts Qt's current local date into the database's date type.
db::Date systemToday() {
    const QDate today = QDate::currentDate();
    return db::Date{std::chrono::year(today.year()), std::chrono::month(static_cast<unsigned>(today.month())),
                    std::chrono::day(static_cast<unsigned>(today.day()))};
}

// NONE means no language has been chosen yet: gArabic is cleared and the language window is
// offered. A stored True sets gArabic, and any other text clears it.
void settleLanguage(const StartupHooks& hooks, const std::string& language) {
    if (language == "NONE") {
        gArabic = false;
        run(hooks.showLanguageWindow);
    } else {
        gArabic = language == "True";
    }
}

// Keeps the engine's error number and prefixes its description with a message for the user.
void openConnection(const std::filesystem::path& folder) {
    try {
        gConnection = db::Connection::openExisting(folder / kDatabaseFileName);
    } catch (const db::Error& e) {
        throw AppError(e.number(), "The market database cannot be opened. " + e.description());
    }
}

// A database made before a daily table gained an index gets it now, once. The program works without
// it, only slower, so a failure is logged and the start goes on.
void indexDailyTables() {
    try {
        IndexMarketDailyTables(gConnection);
    } catch (const db::Error& e) {
        WriteErrorLog(e.description(), e.number(), procname::kIndexMarketDailyTables);
    }
}

}  // namespace

// A missing setting gives the fallback. true and false match in any letter case. Otherwise the
// whole text must parse as a number, so -1 gives true, 0 gives false, and yes or " 1" give the
// fallback, because from_chars does not skip spaces.
bool SettingToBoolean(const std::optional<std::string>& text, bool fallback) {
    if (!text) {
        return fallback;
    }
    const std::string word = AsciiLower(*text);
    if (word == "true") {
        return true;
    }
    if (word == "false") {
        return false;
    }
    double number = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, number);
    if (ec == std::errc() && end == last && !text->empty()) {
        return number != 0;
    }
    return fallback;
}

StartResult Main(const StartupHooks& hooks, SingleInstanceGuard& guard) {
    if (hooks.settings == nullptr) {
        throw AppError(errnum::kApplicationDefined, "Start-up needs the settings store.");
    }
    const std::filesystem::path folder = ProgramFolder();
    PrepareProgramFolder(folder, hooks.seedFolder);
    // A second start stops here, before any setting is saved or the database is opened.
    if (!guard.tryAcquire(folder / kInstanceLockFileName)) {
        return StartResult::AnotherInstanceRunning;
    }

    StartupSettings& settings = *hooks.settings;
    settings.SaveSetting("Path", folder.string());
    // A missing Language is read as NONE, which leads to the language window.
    const std::string language = settings.GetSetting("Language").value_or("NONE");
    // Special is treated as on when the setting is absent or unreadable.
    gSpecial = SettingToBoolean(settings.GetSetting("Special"), true);
    settleLanguage(hooks, language);
    run(hooks.loadLanguageStrings);

    run(hooks.showSplash);
    run(hooks.processEvents);
    CompactAtStart(folder, hooks.compact);
    run(hooks.unloadSplash);

    openConnection(folder);
    // Runs after the connection is opened, because it reads sqlite_master through gConnection.
    indexDailyTables();
    run(hooks.readSettings);

    gStarting = true;
    // The today hook, when set, fixes the base date instead of the system clock.
    gBaseDate = hooks.today ? hooks.today() : systemToday();
    run(hooks.showFrameWindow);
    run(hooks.scrollWatchListSelection);
    return StartResult::Started;
}

}  // namespace tarnwick
