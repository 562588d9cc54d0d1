// The splash, about, disclaimer and language windows.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "CutTexts.h"
#include "ProgramFixture.h"
#include "frame/Version.h"
#include "frame/frmAbout.h"
#include "frame/frmBulkData.h"
#include "frame/frmDisclaimer.h"
#include "frame/frmLanguage.h"
#include "frame/frmSplash.h"
#include "frame/notes/frmNote.h"
#include "frame/update/frmProxySettings.h"
#include "frame/watchlist/frmAddWL.h"

using frame::Form;

namespace {

class SmallWindowsTest : public ProgramTest {};

// Reads a control's text by name; the named control must be a QLabel, because the cast is not
// checked.
QString labelText(const Form& form, const char* name) {
    return static_cast<QLabel*>(form.controlWidget(QString::fromLatin1(name)))->text();
}

// Presses a push button the way a user's click does, so the form's click handler runs.
void click(const Form& form, const char* name) {
    static_cast<QPushButton*>(form.controlWidget(QString::fromLatin1(name)))->click();
}

}  // namespace

TEST_F(SmallWindowsTest, VersionTextJoinsItsThreeNumbers) {
    // The three numbers are joined with dots and no zero padding, so 12, 34 and 0 give "12.34.0".
    EXPECT_EQ(frame::versionText(1, 0, 2), QStringLiteral("1.0.2"));
    EXPECT_EQ(frame::versionText(12, 34, 0), QStringLiteral("12.34.0"));
    // The splash and about tests below expect this same "1.0.0".
    EXPECT_EQ(frame::programVersionText(), QStringLiteral("1.0.0"));
}

TEST_F(SmallWindowsTest, SplashShowsTheVersionCentredAndTheLegalLine) {
    // The checks run in both languages, so the centred position must not depend on the language.
    for (bool arabic : {false, true}) {
        gArabic = arabic;
        frame::frmSplash splash;
        EXPECT_EQ(labelText(splash, "lblVersion"), GetLangString(2) + QStringLiteral(" 1.0.0"));
        EXPECT_EQ(labelText(splash, "lblDescription"), GetLangString(3));
        // Left = window width / 2 - label width / 2, in twips: 6300 / 2 - 2400 / 2.
        EXPECT_EQ(splash.model().control(QStringLiteral("lblVersion")).left, 1950);
        // 1950 twips at 15 twips a pixel gives the 130 pixels the label is placed at.
        EXPECT_EQ(splash.controlWidget(QStringLiteral("lblVersion"))->x(), 130);
    }
    // With English chosen, the literal strings pin down the texts that the loop compared only
    // through GetLangString.
    gArabic = false;
    frame::frmSplash splash;
    EXPECT_EQ(labelText(splash, "lblVersion"), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(labelText(splash, "lblDescription"),
              QStringLiteral("Copyright (c) 2004 Velbrook. All rights reserved."));
}

TEST_F(SmallWindowsTest, AboutBoxShowsTheVersionWithoutTheWordAndClosesOnOk) {
    gArabic = true;
    auto* about = new frame::frmAbout;
    EXPECT_EQ(about->windowTitle(), GetLangString(0));
    // Unlike the splash, the about box shows the bare number, with no "Version" word in front.
    EXPECT_EQ(labelText(*about, "lblVersion"), QStringLiteral("1.0.0"));
    EXPECT_EQ(labelText(*about, "Label2"), GetLangString(2));
    EXPECT_EQ(labelText(*about, "lblDisclaimer"), GetLangString(4));
    EXPECT_EQ(static_cast<QPushButton*>(about->controlWidget(QStringLiteral("cmdOK")))->text(),
              GetLangString(5));
    // Mirrored in Arabic: the OK button moves from the right edge to the left one.
    EXPECT_EQ(about->model().control(QStringLiteral("cmdOK")).left, 6300 - 4800 - 1200 - 70);
    about->show();
    click(*about, "cmdOK");
    // OK both unloads the form and removes it from the open-form registry.
    EXPECT_FALSE(about->isLoaded());
    EXPECT_EQ(Form::findOpen(QStringLiteral("frmAbout")), nullptr);
}

TEST_F(SmallWindowsTest, DisclaimerKeepsTheDoNotShowChoice) {
    {
        auto* disclaimer = new frame::frmDisclaimer;
        EXPECT_EQ(disclaimer->windowTitle(), QStringLiteral("Disclaimer"));
        // The text box shows the text with CRLF turned into LF, while the model keeps the caption
        // exactly as GetLangString returns it.
        EXPECT_EQ(static_cast<QPlainTextEdit*>(disclaimer->controlWidget(QStringLiteral("txtDisclaimer")))
                      ->toPlainText(),
                  GetLangString(107).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(disclaimer->model().control(QStringLiteral("txtDisclaimer")).caption, GetLangString(107));
        auto* box = static_cast<QCheckBox*>(disclaimer->controlWidget(QStringLiteral("chkDoNotShow")));
        EXPECT_FALSE(box->isChecked());
        click(*disclaimer, "cmdOK");
        // OK with the box unchecked stores "0", so the setting is written even when nothing was
        // ticked.
        EXPECT_EQ(setting("ShowDisclaimer"), QStringLiteral("0"));
    }
    auto* disclaimer = new frame::frmDisclaimer;
    static_cast<QCheckBox*>(disclaimer->controlWidget(QStringLiteral("chkDoNotShow")))->setChecked(true);
    click(*disclaimer, "cmdOK");
    EXPECT_EQ(setting("ShowDisclaimer"), QStringLiteral("1"));
    EXPECT_FALSE(disclaimer->isLoaded());
    // A new window reads the stored "1" back and opens with the box already ticked.
    auto* again = new frame::frmDisclaimer;
    EXPECT_TRUE(static_cast<QCheckBox*>(again->controlWidget(QStringLiteral("chkDoNotShow")))->isChecked());
}

// Return and Enter press OK, which keeps the choice; Escape closes the window as its close box does,
// keeping nothing. The keys reach the window from the text that has the focus.
TEST_F(SmallWindowsTest, DisclaimerClosesWithEnterAndEscape) {
    // A stored value of nullopt means the key must leave ShowDisclaimer unwritten.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<QString> stored;
    } cases[] = {{Qt::Key_Escape, Qt::NoModifier, std::nullopt},
                 {Qt::Key_Return, Qt::NoModifier, QStringLiteral("1")},
                 {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("1")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // QPointer becomes null if the window is deleted when it closes, so the later check cannot
        // touch a freed form.
        QPointer<frame::frmDisclaimer> disclaimer = new frame::frmDisclaimer;
        disclaimer->show();
        static_cast<QCheckBox*>(disclaimer->controlWidget(QStringLiteral("chkDoNotShow")))->setChecked(true);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // The key is sent to the focused text box, not to the window itself.
        QApplication::sendEvent(disclaimer->controlWidget(QStringLiteral("txtDisclaimer")), &press);
        EXPECT_EQ(setting("ShowDisclaimer"), c.stored);
        // This passes whether the window was deleted or only unloaded, and ASSERT stops the loop
        // at the first case that fails.
        ASSERT_FALSE(disclaimer && disclaimer->isLoaded());
    }
}

TEST_F(SmallWindowsTest, LanguageWindowStoresTheChoiceAndSetsTheLanguageAtOnce) {
    struct Case {
        int position;
        const char* stored;
        bool arabic;
    };
    for (const Case& c : {Case{1, "True", true}, Case{0, "False", false}}) {
        // Each case starts from the opposite language, so the check on gArabic proves that OK
        // switched it.
        gArabic = !c.arabic;
        auto* window = new frame::frmLanguage;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Select Language"));
        auto* combo = static_cast<QComboBox*>(window->controlWidget(QStringLiteral("cmbLanguage")));
        // The list opens at English even when gArabic is already true.
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->currentText(), QStringLiteral("English"));
        combo->setCurrentIndex(c.position);
        click(*window, "cmdOK");
        // The choice is stored as the Arabic flag, "True" or "False", not as the list index.
        EXPECT_EQ(setting("Language"), QString::fromLatin1(c.stored));
        EXPECT_EQ(gArabic, c.arabic);
        EXPECT_FALSE(window->isLoaded());
    }
}

TEST_F(SmallWindowsTest, LanguageWindowWithNothingChosenStays) {
    auto* window = new frame::frmLanguage;
    // An index of -1 leaves nothing selected, so OK stores nothing, keeps the current language and
    // leaves the window open.
    static_cast<QComboBox*>(window->controlWidget(QStringLiteral("cmbLanguage")))->setCurrentIndex(-1);
    gArabic = true;
    click(*window, "cmdOK");
    EXPECT_TRUE(window->isLoaded());
    EXPECT_TRUE(gArabic);
    EXPECT_FALSE(setting("Language").has_value());
}

// The small windows at their designed size show every text whole, in both languages.
TEST_F(SmallWindowsTest, SmallWindowsShowEveryTextWholeInBothLanguages) {
    for (const bool arabic : {false, true}) {
        gArabic = arabic;
        // Each window is unloaded after its check, so the next window is measured on its own.
        const auto check = [arabic](Form& window) {
            window.show();
            EXPECT_EQ(frame::test::cutTexts(window), QStringList())
                << window.objectName().toStdString() << (arabic ? " in Arabic" : " in English");
            window.unload();
        };
        check(*new frame::frmAbout);
        check(*new frame::frmDisclaimer);
        check(*new frame::frmAddWL);
        check(*new frame::frmNote);
        check(*new frame::frmLanguage);
        check(*new frame::frmBulkData);
        // The proxy window lives on the stack and is destroyed at the end of each loop pass
        // instead of being unloaded.
        frame::frmProxySettings proxy;
        proxy.show();
        EXPECT_EQ(frame::test::cutTexts(proxy), QStringList()) << (arabic ? "in Arabic" : "in English");
    }
}
