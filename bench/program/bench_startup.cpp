// The start-up of the assembled program to the frame shown with the chart painted: from the launch of
// the process, as the user waits for it, and from the call of the program's start-up, which leaves out
// what every program pays for loading; and the peak memory of the process by then (VmHWM). Every
// start runs in a process of its own on a data folder made once per market: the sample market, made by the
// installer's tool, and, with --database, a copy of that market database. A first start per market (the
// language question, the copy of the installation's data) is not counted; the starts after it are the user's
// every day.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_startup [--database=FILE] [--starts=N]
#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchProgram.h"
#include "appdata/Globals.h"
#include "com/InprocServer.h"
#include "frame/AssembledProgram.h"
#include "frame/Form.h"
#include "frame/MDIForm1.h"
#include "frame/frmLanguage.h"
#include "frame/frmMain.h"
#include "korvel/KvlChart.h"
#include "korvel/KvlChartWidget.h"
#include "store/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultStarts = 5;
constexpr std::string_view kChildOption = "--child=";
constexpr std::string_view kChildLine = "start: ";

// The peak resident memory of this process in kB.
long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6);
    return 0;
}

// The folder of one market: the installation's data (seed), the program folder, the settings.
void useFolder(const std::filesystem::path& folder) {
    ::setenv("TARNWICK_HOME", (folder / "home").c_str(), 1);
    store::SettingsStore::setFolder(QString::fromStdString((folder / "config").string()));
}

// One start in this process; prints "start: <ms> <peak kB>".
int startOnce(const std::filesystem::path& folder, int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    useFolder(folder);
    int status = 0;
    {
        frame::AssembledProgram program(folder / "seed");
        tarnwick::SingleInstanceGuard guard;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [] { bench::answerLanguageQuestion(); });
        answer.start();
        const Clock::time_point start = Clock::now();
        if (program.start(guard) != tarnwick::StartResult::Started || !program.frame()) {
            std::fprintf(stderr, "the program did not start\n");
            status = 1;
        } else {
            frame::frmMain& chartWindow = program.frame()->chartWindow();
            korvel::KvlChart& chart = chartWindow.Korvel1()->chart();
            for (int pass = 0; pass < 3 || chart.invalidRect(); ++pass) {
                QCoreApplication::processEvents();
                if (chart.invalidRect())
                    chartWindow.Korvel1()->repaint();
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%.*s%.1f %ld\n", static_cast<int>(kChildLine.size()), kChildLine.data(), ms,
                        peakMemoryKb());
        }
        answer.stop();
        for (frame::Form* form : std::vector<frame::Form*>(frame::Form::openForms()))
            form->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tarnwick::gConnection.close();
    }
    return status;
}

struct Start {
    double launchMs;  // from the launch of the process
    double ms;        // from the call of the start-up
    long peakKb;
};

std::optional<Start> startInChild(const std::filesystem::path& folder) {
    // Read here: in the shell that runs the command, /proc/self/exe would be the shell.
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " +
                                std::string(kChildOption) + "'" + folder.string() + "'";
    const Clock::time_point launched = Clock::now();
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr)
        return std::nullopt;
    std::optional<Start> result;
    char line[256];
    while (std::fgets(line, sizeof line, child) != nullptr) {
        const std::string_view text(line);
        if (text.starts_with(kChildLine)) {
            const double launchMs =
                std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
            char* end = nullptr;
            const double ms = std::strtod(line + kChildLine.size(), &end);
            result = Start{launchMs, ms, std::strtol(end, nullptr, 10)};
        }
    }
    return ::pclose(child) == 0 ? result : std::nullopt;
}

struct Figures {
    double launchMs = 0;
    double ms = 0;
    long peakKb = 0;
};

template <class T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::optional<Figures> measure(const std::filesystem::path& folder, int starts) {
    if (!startInChild(folder))  // the first start: not counted
        return std::nullopt;
    std::vector<double> launches, times;
    std::vector<long> peaks;
    for (int i = 0; i < starts; ++i) {
        const std::optional<Start> start = startInChild(folder);
        if (!start)
            return std::nullopt;
        launches.push_back(start->launchMs);
        times.push_back(start->ms);
        peaks.push_back(start->peakKb);
    }
    return Figures{median(launches), median(times), median(peaks)};
}

bool makeSeed(const std::filesystem::path& folder, const std::filesystem::path& database) {
    std::filesystem::create_directories(folder / "seed");
    const std::filesystem::path seed = folder / "seed" / "MQMKD.mqd";
    if (database.empty()) {
        const std::string made = std::string(TARNWICK_INITDB) + " '" + seed.string() + "' '" +
                                 TARNWICK_SAMPLE_DIR + "/update-stream.txt' > /dev/null";
        return std::system(made.c_str()) == 0;
    }
    std::error_code ec;
    return std::filesystem::copy_file(database, seed, ec);
}

void print(const char* name, const Figures& f) {
    std::printf("%-32s %8.1f ms %8.1f ms %8.1f MB\n", name, f.launchMs, f.ms, f.peakKb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path database;
    int starts = kDefaultStarts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with(kChildOption))
            return startOnce(std::string(arg.substr(kChildOption.size())), argc, argv);
        if (arg.starts_with("--database="))
            database = std::string(arg.substr(11));
        else if (arg.starts_with("--starts="))
            starts = std::max(1, std::atoi(argv[i] + 9));
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-startup-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    ::setenv("TARNWICK_CLASS_REGISTRY", (folder / "classes.reg").c_str(), 1);
    int status = 0;
    if (!bench::registerServer(DRAVIK_SERVER_PATH) || !bench::registerServer(INDIKON_SERVER_PATH) ||
        !makeSeed(folder / "sample", {}) || (!database.empty() && !makeSeed(folder / "market", database))) {
        std::fprintf(stderr, "cannot make the market databases or register the servers\n");
        status = 1;
    } else {
        std::printf("median of %d starts each, after a first start that is not counted\n", starts);
        std::printf("%-32s %11s %11s %11s\n", "", "launch to", "start-up to", "peak");
        std::printf("%-32s %11s %11s %11s\n", "database", "frame", "frame", "memory");
        const std::optional<Figures> sample = measure(folder / "sample", starts);
        const std::optional<Figures> market =
            database.empty() ? std::nullopt : measure(folder / "market", starts);
        if (!sample || (!database.empty() && !market)) {
            std::fprintf(stderr, "a start failed\n");
            status = 1;
        } else {
            print("sample", *sample);
            if (market) {
                print(database.c_str(), *market);
                std::printf(
                    "against the sample's: launch to frame %.2f, start-up to frame %.2f, peak memory %+.1f "
                    "MB\n",
                    market->launchMs / sample->launchMs, market->ms / sample->ms,
                    (market->peakKb - sample->peakKb) / 1024.0);
            }
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
