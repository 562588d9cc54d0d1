/*
 * Shows the disclaimer text with a "Do not show this again" check box and an OK button, and keeps
 * that check box in step with the stored "ShowDisclaimer" setting. The constructor builds the
 * dialog from design(), links OK to cmdOK_Click and runs Form_Load right away. Form_Load fills in
 * the text and sets the box from the store. OK writes the box's state back as "1" or "0" and
 * unloads the form.
 */
#include "frame/frmDisclaimer.h"

#include <QCheckBox>

#include "frame/LanguageTable.h"
#include "frame/ProgramSettings.h"
#include "store/SettingsStore.h"

namespace frame {

FormModel frmDisclaimer::design() {
    FormModel f;
    f.name = QStringLiteral("frmDisclaimer");
    f.tag = QStringLiteral("106");
    f.caption = QStringLiteral("Disclaimer");
    f.width = 6300;
    f.height = 4300;
    f.controls = {
        designControl("txtDisclaimer", ControlKind::TextBox, "", QString(), 120, 120, 5940, 2760),
        designControl("chkDoNotShow", ControlKind::CheckBox, "108", QStringLiteral("Do not show this again"),
                      120, 3000, 4200, 300),
        designControl("cmdOK", ControlKind::CommandButton, "5", QStringLiteral("OK"), 4860, 3420, 1200, 375),
    };
    f.control(QStringLiteral("txtDisclaimer")).multiLine = true;
    f.control(QStringLiteral("cmdOK")).isDefault = true;
    f.escapeCloses = true;
    return f;
}

frmDisclaimer::frmDisclaimer(QWidget* parent) : Form(design(), Localization::Localized, parent) {
    setWindowFlags(Qt::Dialog);
    onClick(QStringLiteral("cmdOK"), [this] { cmdOK_Click(); });
    Form_Load();
}

void frmDisclaimer::Form_Load() {
    // The text is set in the model before applyModel pushes the model to the widgets; set after
    // that call, it would not show until the next applyModel.
    model().control(QStringLiteral("txtDisclaimer")).caption = GetLangString(107);
    applyModel();
    // With no stored value the default 0 leaves the box unchecked, and any nonzero value checks
    // it.
    const int16_t stored = store::SettingsStore::getInt16(QString::fromLatin1(store::kApplication),
                                                          QString::fromLatin1(store::kSection),
                                                          QStringLiteral("ShowDisclaimer"), 0);
    static_cast<QCheckBox*>(controlWidget(QStringLiteral("chkDoNotShow")))->setChecked(stored != 0);
}

void frmDisclaimer::cmdOK_Click() {
    const bool checked = static_cast<QCheckBox*>(controlWidget(QStringLiteral("chkDoNotShow")))->isChecked();
    // Each OK writes the value, so unticking the box stores "0" again.
    ProgramSettings::saveText(QStringLiteral("ShowDisclaimer"),
                              checked ? QStringLiteral("1") : QStringLiteral("0"));
    unload();
}

}  // namespace frame
