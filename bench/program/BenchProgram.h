// What both benchmarks of the assembled program do before they measure: register an in-process server
// in the benchmark's own class registry, and answer the first start's language question in English.
#pragma once

#include <dlfcn.h>

#include <QComboBox>
#include <QPushButton>

#include "com/InprocServer.h"
#include "frame/Form.h"
#include "frame/frmLanguage.h"

namespace bench {

inline bool registerServer(const char* path) {
    void* library = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const auto registerIt =
        library ? reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(library, "DllRegisterServer"))
                : nullptr;
    return registerIt && registerIt() == com::S_OK;
}

inline void answerLanguageQuestion() {
    frame::Form* window = frame::Form::findOpen(QStringLiteral("frmLanguage"));
    if (window == nullptr || !window->isVisible())
        return;
    static_cast<QComboBox*>(window->controlWidget(QStringLiteral("cmbLanguage")))
        ->setCurrentIndex(frame::frmLanguage::kEnglish);
    static_cast<QPushButton*>(window->controlWidget(QStringLiteral("cmdOK")))->click();
}

}  // namespace bench
