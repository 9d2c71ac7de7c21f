#pragma once

#include "platform/MessageBox.h"
#include "platform/ui/UrlOpener.h"

#include <QList>
#include <QStringList>

// Records every standard message box instead of showing it, answering with `answer`.
// Installed for its lifetime.
class MessageBoxRecorder : public platform::MessageBoxPresenter {
public:
    MessageBoxRecorder() { platform::setMessageBoxPresenter(this); }
    ~MessageBoxRecorder() override { platform::setMessageBoxPresenter(nullptr); }

    platform::MsgResult show(const platform::MsgBoxRequest& request) override {
        shown.append(request);
        return answer;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& r : shown)
            out << r.text;
        return out;
    }

    QList<platform::MsgBoxRequest> shown;
    platform::MsgResult answer = platform::MsgResult::Ok;
};

// Records addresses handed to the browser instead of opening them.
class UrlRecorder : public platform::UrlOpener {
public:
    UrlRecorder() { platform::setUrlOpener(this); }
    ~UrlRecorder() override { platform::setUrlOpener(nullptr); }

    bool open(const QString& address) override {
        opened << address;
        return true;
    }

    QStringList opened;
};
