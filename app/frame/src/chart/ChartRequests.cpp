#include "frame/chart/ChartRequests.h"

#include <utility>

namespace frame::chart {
namespace {

// Marks a request as running for as long as it runs, also when it throws.
class RunningScope {
public:
    explicit RunningScope(bool& running) : m_running(running) { m_running = true; }
    ~RunningScope() { m_running = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& m_running;
};

}  // namespace

ChartRequests::ChartRequests(Runners runners) : m_run(std::move(runners)) {}

bool ChartRequests::chart(std::int32_t company, bool keepData) {
    if (m_running) {
        m_keepData = m_keepData && keepData;
        m_company = company;
        return false;
    }
    return runNow([&] { return m_run.chart(company, keepData); });
}

bool ChartRequests::applyTemplate(std::int32_t templateId) {
    if (m_running) {
        m_template = templateId;
        return false;
    }
    return runNow([&] { return m_run.applyTemplate(templateId); });
}

template <class Request>
bool ChartRequests::runNow(Request&& request) {
    bool done = false;
    {
        RunningScope running(m_running);
        done = request();
    }
    runWaiting();
    if (m_run.idle)
        m_run.idle();
    return done;
}

// Requests made while a waiting one runs wait in their turn. The windows that asked for a company
// showed it in the watch list when they asked; the list is left as the user's last key or click left it.
void ChartRequests::runWaiting() {
    while (m_company || m_template) {
        if (m_company) {
            const std::int32_t company = *std::exchange(m_company, std::nullopt);
            const bool keepData = std::exchange(m_keepData, true);
            RunningScope running(m_running);
            if (m_run.keepDrawings)
                m_run.keepDrawings();
            m_run.chart(company, keepData);
        } else {
            const std::int32_t templateId = *std::exchange(m_template, std::nullopt);
            bool applied = false;
            {
                RunningScope running(m_running);
                applied = m_run.applyTemplate(templateId);
            }
            if (m_run.waitingTemplateDone)
                m_run.waitingTemplateDone(applied);
        }
    }
}

}  // namespace frame::chart
