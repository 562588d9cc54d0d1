/*
 * Shows the dialog that imports data from a file and reports its progress. The import object gets
 * hooks into this window: they set the status line, set the progress bar's maximum and value, turn
 * OK on or off, and show problem messages. GetDataFromFile runs the import and turns OK off while
 * it runs. While an import runs, neither OK nor closing the window ends the dialog.
 */
#include "frame/frmBulkData.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

#include "appdata/update/UpdateHooks.h"
#include "frame/LanguageTable.h"
#include "frame/MessageBox.h"

namespace frame {
namespace {

int progressValue(std::int64_t value) {
    // The progress bar takes int, so 64-bit counts are clamped: -5 becomes 0 and 3,000,000,000
    // becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// The message row in the interface language, with the count of rows not stored where it names one.
QString importProblemText(std::int32_t row, std::int64_t rows) {
    const QString text = GetLangMessage(row);
    // Only the rows-not-stored message has its placeholder filled with the count; other messages
    // are shown as they are.
    return row == tarnwick::langrow::kImportRowsNotStored ? text.arg(rows) : text;
}

}  // namespace

FormModel frmBulkData::design() {
    FormModel f;
    f.name = QStringLiteral("frmBulkData");
    f.tag = QStringLiteral("204");
    f.caption = QStringLiteral("Import Data from File");
    f.width = 5700;
    f.height = 2100;
    f.controls = {
        designControl("lblLog", ControlKind::Label, "", QString(), 120, 120, 5340, 300),
        designControl("ProgressBar1", ControlKind::ProgressBar, "", QString(), 120, 540, 5340, 300),
        designControl("cmdOK", ControlKind::CommandButton, "5", QStringLiteral("OK"), 4260, 1080, 1200, 375),
    };
    f.control(QStringLiteral("cmdOK")).isDefault = true;
    return f;
}

// The hooks are given in this order: status row, progress maximum, progress value, OK on or off,
// problem message.
frmBulkData::frmBulkData(QWidget* parent)
    : Form(design(), Localization::Localized, parent),
      m_import(tarnwick::ImportHooks{
          [this](std::int32_t row) { setStatus(row); },
          [this](std::int64_t maximum) {
              static_cast<QProgressBar*>(controlWidget(QStringLiteral("ProgressBar1")))
                  ->setMaximum(progressValue(maximum));
          },
          [this](std::int64_t value) {
              static_cast<QProgressBar*>(controlWidget(QStringLiteral("ProgressBar1")))
                  ->setValue(progressValue(value));
          },
          [this](bool enabled) { enableOK(enabled); },
          [](std::int32_t row, std::int64_t rows) {
              showMessage(importProblemText(row, rows), ui::MB_OK | ui::MB_ICONEXCLAMATION);
          }}) {
    setWindowFlags(Qt::Dialog);
    onClick(QStringLiteral("cmdOK"), [this] { cmdOK_Click(); });
}

// OK is off while the rows go in, and on again afterwards also when the import failed, so that the
// window can always be closed once nothing runs: it then takes the focus, and Enter closes the window.
bool frmBulkData::GetDataFromFile(const QString& File) {
    // A call while an import runs, or with an empty file name, starts nothing and returns false.
    if (isImporting() || File.isEmpty())
        return false;
    enableOK(false);
    const tarnwick::ImportOutcome outcome = m_import.GetDataFromFile(File.toStdString());
    enableOK(true);
    controlWidget(QStringLiteral("cmdOK"))->setFocus();
    // Returns true whenever the import ran, whether or not it succeeded.
    return outcome != tarnwick::ImportOutcome::NotRun;
}

void frmBulkData::cmdOK_Click() {
    // OK does nothing while an import runs.
    if (!isImporting())
        unload();
}

void frmBulkData::closeEvent(QCloseEvent* event) {
    if (isImporting()) {
        // The close is refused while an import runs, so the window stays open until the import
        // ends.
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void frmBulkData::setStatus(int32_t row) {
    // Setting both the model and the label keeps the text when the model is applied again.
    model().control(QStringLiteral("lblLog")).caption = GetLangString(row);
    static_cast<QLabel*>(controlWidget(QStringLiteral("lblLog")))->setText(GetLangString(row));
}

void frmBulkData::enableOK(bool enabled) {
    model().control(QStringLiteral("cmdOK")).enabled = enabled;
    controlWidget(QStringLiteral("cmdOK"))->setEnabled(enabled);
}

}  // namespace frame
