// A company switch as the user makes it in the assembled program (a ticker typed into the chart
// settings window and Enter), timed until the chart is painted, beside a bare SELECT of the rows the
// chart shows and one repaint of the chart. The chart is the first start's ("1 Year", daily) unless
// --period and --interval choose another in the chart settings window, by the names it lists ("All",
// "10 Years", ...; "Daily", "Weekly", "Monthly"). The program runs on the sample market, made by the
// installer's tool, with both in-process servers registered in a class registry of its own.
//
// With --database it runs on a copy of that market database instead (one that holds the sample's
// companies, such as a larger market of tarnwick-samplegen), after a run on the sample with the same
// chart in a process of its own, and ends with the ratio of the two switches.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_companyswitch [--switches=N] [--database=FILE]
//       [--period=NAME] [--interval=NAME]
#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchProgram.h"
#include "appchart/fill/FillPeriod.h"
#include "appdata/Globals.h"
#include "appdata/Schema.h"
#include "com/InprocServer.h"
#include "db/Connection.h"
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

// The sample's two banks, charted in turn.
constexpr const char* kTickers[] = {"AMLB", "NORB"};
constexpr std::int32_t kCompanies[] = {102, 101};
constexpr int kDefaultSwitches = 20;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

class Bench {
public:
    explicit Bench(const std::filesystem::path& folder) : m_program(folder / "seed") {}

    bool start() {
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [] { bench::answerLanguageQuestion(); });
        answer.start();
        const bool started = m_program.start(m_guard) == tarnwick::StartResult::Started && m_program.frame();
        answer.stop();
        settle();
        return started;
    }

    // The ticker typed and Enter pressed, then the event loop runs until the chart is painted.
    double switchTo(const char* ticker) {
        frame::Form* settings = m_program.frame()->toolWindow(QStringLiteral("frmChartSettings"));
        auto* box = static_cast<QLineEdit*>(settings->controlWidget(QStringLiteral("txtSymbol")));
        const Clock::time_point start = Clock::now();
        box->setText(QString::fromLatin1(ticker));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(box, &press);
        settle();
        return millisecondsSince(start);
    }

    // The company's rows of the period charted, read as the fill reads them, and one repaint.
    double selectAndRepaint(std::int32_t company) {
        const Clock::time_point start = Clock::now();
        const std::optional<db::Date> last =
            tarnwick::gConnection.query(R"(SELECT MAX("DATE") FROM "MARKETDAILY1")", {}).date(0);
        const db::Date from = tarnwick::chart::PeriodStart(chartWindow().chartChoices().period, *last);
        double sum = 0;
        for (
            db::RowSet rows = tarnwick::gConnection.query(
                R"(SELECT "DATE", "TotalShares", "TotalAmount", "OpeningPrice", "MaxPrice", "MinPrice",)"
                R"( "ClosingPrice" FROM "MARKETDAILY1" WHERE "COMPANYID" = ? AND "DATE" >= ? ORDER BY "DATE")",
                {company, from}, db::CursorType::ForwardOnly);
            !rows.eof(); rows.moveNext())
            sum += rows.real(6);
        m_sink += sum;
        chart().InvalidateRect(nullptr);
        chartWindow().Korvel1()->repaint();
        return millisecondsSince(start);
    }

    // Picks the entry of that name in a list of the chart settings window as the user does, and waits
    // for the chart; an empty name keeps the list as it is. False when the list has no such entry.
    bool choose(const char* list, const std::string& name) {
        QComboBox* box = comboBox(list);
        if (name.empty())
            return true;
        const int index = box->findText(QString::fromStdString(name));
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        emit box->activated(index);
        settle();
        return true;
    }
    // The entry a list of the chart settings window shows.
    std::string chosen(const char* list) { return comboBox(list)->currentText().toStdString(); }

    korvel::KvlChart& chart() { return chartWindow().Korvel1()->chart(); }
    double sink() const { return m_sink; }

private:
    frame::frmMain& chartWindow() { return m_program.frame()->chartWindow(); }
    QComboBox* comboBox(const char* name) {
        frame::Form* settings = m_program.frame()->toolWindow(QStringLiteral("frmChartSettings"));
        return static_cast<QComboBox*>(settings->controlWidget(QString::fromLatin1(name)));
    }
    // Runs the event loop until nothing is left to do and the chart holds no unpainted change.
    void settle() {
        for (int pass = 0; pass < 3 || chart().invalidRect(); ++pass) {
            QCoreApplication::processEvents();
            if (chart().invalidRect())
                chartWindow().Korvel1()->repaint();
        }
    }

    frame::AssembledProgram m_program;
    tarnwick::SingleInstanceGuard m_guard;
    double m_sink = 0;
};

struct Options {
    int switches = kDefaultSwitches;
    std::filesystem::path database;  // empty: the sample
    std::string period;              // empty: the first start's
    std::string interval;            // empty: the first start's
};

Options optionsOf(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--switches="))
            options.switches = std::max(1, std::atoi(argv[i] + 11));
        else if (arg.starts_with("--database="))
            options.database = std::string(arg.substr(11));
        else if (arg.starts_with("--period="))
            options.period = std::string(arg.substr(9));
        else if (arg.starts_with("--interval="))
            options.interval = std::string(arg.substr(11));
    }
    return options;
}

std::int64_t dailyRows(const std::filesystem::path& file) {
    db::Connection c = db::Connection::openReadOnly(file);
    std::vector<std::string> tables;
    for (db::RowSet rows = c.query("SELECT name FROM sqlite_master WHERE type = 'table'"); !rows.eof();
         rows.moveNext())
        if (tarnwick::IsMarketDailyTableName(rows.textOrEmpty(0)))
            tables.push_back(rows.textOrEmpty(0));
    std::int64_t count = 0;
    for (const std::string& table : tables)
        count += c.query("SELECT count(*) FROM \"" + table + "\"").int64(0);
    return count;
}

// Runs this benchmark on the sample in a process of its own, passing its lines through, and returns
// its median switch.
std::optional<double> sampleSwitch(const Options& options) {
    // Read here: in the shell that runs the command, /proc/self/exe would be the shell.
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --switches=" + std::to_string(options.switches) +
                                " '--period=" + options.period + "' '--interval=" + options.interval + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr)
        return std::nullopt;
    std::optional<double> median;
    char line[512];
    constexpr std::string_view kSwitchLine = "company switch to chart painted: ";
    while (std::fgets(line, sizeof line, child) != nullptr) {
        std::fputs(line, stdout);
        if (std::string_view(line).starts_with(kSwitchLine))
            median = std::atof(line + kSwitchLine.size());
    }
    return ::pclose(child) == 0 ? median : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const Options options = optionsOf(argc, argv);
    const int switches = options.switches;
    std::optional<double> sample;
    if (!options.database.empty()) {
        sample = sampleSwitch(options);
        if (!sample) {
            std::fprintf(stderr, "the run on the sample failed\n");
            return 1;
        }
        std::printf("\n");
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-switch-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "seed");
    const std::filesystem::path seed = folder / "seed" / "MQMKD.mqd";
    const std::string made = std::string(TARNWICK_INITDB) + " '" + seed.string() + "' '" +
                             TARNWICK_SAMPLE_DIR + "/update-stream.txt' > /dev/null";
    std::error_code ec;
    const bool seeded = options.database.empty() ? std::system(made.c_str()) == 0
                                                 : std::filesystem::copy_file(options.database, seed, ec);
    ::setenv("TARNWICK_HOME", (folder / "home").c_str(), 1);
    ::setenv("TARNWICK_CLASS_REGISTRY", (folder / "classes.reg").c_str(), 1);
    store::SettingsStore::setFolder(QString::fromStdString((folder / "config").string()));
    if (!seeded || !bench::registerServer(DRAVIK_SERVER_PATH) ||
        !bench::registerServer(INDIKON_SERVER_PATH)) {
        std::fprintf(stderr, "cannot make the market database or register the servers\n");
        return 1;
    }
    std::printf("database: %s (%lld daily rows)\n",
                options.database.empty() ? "sample" : options.database.c_str(),
                static_cast<long long>(dailyRows(seed)));
    int status = 0;
    {
        Bench bench(folder);
        if (!bench.start()) {
            std::fprintf(stderr, "the program did not start\n");
            status = 1;
        } else if (!bench.choose("cmbPeriod", options.period) ||
                   !bench.choose("cmbInterval", options.interval)) {
            std::fprintf(stderr, "the chart settings list no period \"%s\" or no interval \"%s\"\n",
                         options.period.c_str(), options.interval.c_str());
            status = 1;
        } else {
            std::printf("chart: period \"%s\", interval \"%s\"\n", bench.chosen("cmbPeriod").c_str(),
                        bench.chosen("cmbInterval").c_str());
            std::vector<double> switching, bare;
            for (int i = 0; i < switches; ++i) {
                const int which = i % 2;
                switching.push_back(bench.switchTo(kTickers[which]));
                bare.push_back(bench.selectAndRepaint(kCompanies[which]));
            }
            const double s = median(switching), b = median(bare);
            std::printf("company switch to chart painted: %.2f ms (median of %d)\n", s, switches);
            std::printf("bare SELECT of the rows + one repaint: %.2f ms\n", b);
            std::printf("ratio: %.1f\n", b > 0 ? s / b : 0.0);
            std::printf("(paints: %d, checksum %.3f)\n", static_cast<int>(bench.chart().surfacePaintCount()),
                        bench.sink());
            if (sample)
                std::printf("switch against the sample's: %.2f\n", *sample > 0 ? s / *sample : 0.0);
        }
    }
    for (frame::Form* form : std::vector<frame::Form*>(frame::Form::openForms()))
        form->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tarnwick::gConnection.close();
    std::filesystem::remove_all(folder);
    return status;
}
