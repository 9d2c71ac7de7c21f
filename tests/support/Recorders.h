#pragma once

#include "platform/Environment.h"
#include "platform/MessageBox.h"
#include "platform/ui/UrlOpener.h"

#include <QList>
#include <QStringList>

#include <utility>

// Records every standard message box instead of showing it, answering with `answer`.
// Installed into the environment for its lifetime; the one it replaced is back afterwards.
class MessageBoxRecorder : public platform::MessageBoxPresenter {
public:
    MessageBoxRecorder() : replaced_(std::exchange(platform::environment().messageBoxes, this)) {}
    ~MessageBoxRecorder() override { platform::environment().messageBoxes = replaced_; }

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

private:
    platform::MessageBoxPresenter* replaced_;
};

// Records addresses handed to the browser instead of opening them; installed like the above.
class UrlRecorder : public platform::UrlOpener {
public:
    UrlRecorder() : replaced_(std::exchange(platform::environment().urlOpener, this)) {}
    ~UrlRecorder() override { platform::environment().urlOpener = replaced_; }

    bool open(const QString& address) override {
        opened << address;
        return true;
    }

    QStringList opened;

private:
    platform::UrlOpener* replaced_;
};
