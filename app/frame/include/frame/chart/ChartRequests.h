#pragma once

// The chart window's requests to chart a company or to apply a chart template, one at a time.
//
// A fill lets the windows take the user's input while it runs (its long loops yield to the message
// loop), so a click, key or choice can ask for another chart inside it. Such a request must neither
// replace the chart under the running fill nor be lost: it waits, and once the running request ends
// the last company asked for is charted with the choices made by then, then the last template asked
// for is applied. What the chart shows in the end is what the user chose last.

#include <cstdint>
#include <functional>
#include <optional>

namespace frame::chart {

class ChartRequests {
public:
    struct Runners {
        // Charts the company with the current choices; true when it was charted.
        std::function<bool(std::int32_t company, bool keepData)> chart;
        // Applies the template and charts the company again; true when it was applied.
        std::function<bool(std::int32_t templateId)> applyTemplate;
        // Stores the drawings of the company on the chart before a waiting chart request replaces it.
        std::function<void()> keepDrawings;
        // A waiting template request has run: whether the template was applied.
        std::function<void(bool applied)> waitingTemplateDone;
        // No request runs or waits any more.
        std::function<void()> idle;
    };

    explicit ChartRequests(Runners runners);

    // Runs the request now, or, while another runs, keeps it for later and returns false. With
    // `keepData` the work table of the last fill is read again; a waiting request keeps the table only
    // when every request it took the place of did.
    bool chart(std::int32_t company, bool keepData);
    bool applyTemplate(std::int32_t templateId);

    // Whether a request is running.
    bool running() const { return m_running; }
    // The company of the chart request that waits, if one does.
    std::optional<std::int32_t> waitingCompany() const { return m_company; }

private:
    template <class Request>
    bool runNow(Request&& request);
    void runWaiting();

    Runners m_run;
    bool m_running = false;
    std::optional<std::int32_t> m_company;
    bool m_keepData = true;  // true again whenever no chart request waits
    std::optional<std::int32_t> m_template;
};

}  // namespace frame::chart
