#include "frame/ProgramLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "frame/LanguageTable.h"
#include "ui/ModalServices.h"
#include "ui/TextDirectionStyle.h"

namespace frame {
namespace {

// The program's style: every text reads in the direction of its own control, so that a left-to-right
// dialog reads left to right in Arabic too. Qt underlines an access key by giving its letter a format of
// its own, and a format boundary cuts Arabic shaping: "&ملف" would be drawn as a lone initial letter
// beside the rest of the word. In a right-to-left widget the key still works, only its underline is left
// out.
class ProgramStyle final : public ui::TextDirectionStyle {
public:
    explicit ProgramStyle(const QString& base) : ui::TextDirectionStyle(base) {
        setObjectName(QStringLiteral("TarnwickProgramStyle"));
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_UnderlineShortcut && widget != nullptr && widget->isRightToLeft())
            return 0;
        return ui::TextDirectionStyle::styleHint(hint, option, widget, returnData);
    }
};

// Qt's Arabic catalogue gives Cancel a short imperative that reads as a cut word on the buttons Qt
// makes itself (file, print, colour and font dialogs). Installed after the catalogue, this is asked
// first and answers that one text with the program's own word; everything else falls through.
class ProgramCancelText final : public QTranslator {
public:
    explicit ProgramCancelText(QObject* parent) : QTranslator(parent) {}

    void setText(const QString& text) { m_text = text; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(sourceText, "Cancel") == 0)
            return m_text;
        return {};
    }

    bool isEmpty() const override { return m_text.isEmpty(); }

private:
    QString m_text;
};

QPointer<ProgramCancelText>& programCancelText() {
    static QPointer<ProgramCancelText> translator;
    return translator;
}

QPointer<QTranslator>& qtArabicTexts() {
    static QPointer<QTranslator> translator;
    return translator;
}

void loadQtArabicTexts() {
    if (qtArabicTexts())
        return;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QString::fromLatin1(kQtArabicCatalogue),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Without the catalogue Qt's dialogs stay in English; the program itself is unaffected.
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    qtArabicTexts() = translator;
    auto* cancel = new ProgramCancelText(qApp);
    cancel->setText(GetLangString(14));
    QCoreApplication::installTranslator(cancel);
    programCancelText() = cancel;
}

void unloadQtArabicTexts() {
    if (ProgramCancelText* cancel = programCancelText()) {
        QCoreApplication::removeTranslator(cancel);
        delete cancel;
    }
    if (QTranslator* translator = qtArabicTexts()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void useProgramStyle() {
    if (QApplication::style()->objectName() == QLatin1String("TarnwickProgramStyle"))
        return;
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

}  // namespace

void ApplyProgramLanguage() {
    if (qApp == nullptr)
        return;
    if (gArabic)
        loadQtArabicTexts();
    else
        unloadQtArabicTexts();
    QGuiApplication::setLayoutDirection(gArabic ? Qt::RightToLeft : Qt::LeftToRight);
    useProgramStyle();
    // Qt's Arabic Cancel is a short imperative that reads as a cut word; the boxes take the program's.
    ui::setCommonButtonTexts(GetLangString(5), GetLangString(14));
}

bool QtArabicTextsLoaded() {
    return !qtArabicTexts().isNull();
}

}  // namespace frame
