#pragma once

#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

#include <QList>
#include <QStringList>

// Records the message boxes a window shows (answering OK) while it is alive.
class HubMessageBoxRecorder : public platform::MessageBoxPresenter {
public:
    HubMessageBoxRecorder() { platform::setMessageBoxPresenter(this); }
    ~HubMessageBoxRecorder() override { platform::setMessageBoxPresenter(nullptr); }
    platform::MsgResult show(const platform::MsgBoxRequest& request) override {
        boxes.append(request);
        return platform::MsgResult::Ok;
    }
    QList<platform::MsgBoxRequest> boxes;
};

// Records the addresses handed to the browser while it is alive.
class HubUrlRecorder : public platform::UrlOpener {
public:
    HubUrlRecorder() { platform::setUrlOpener(this); }
    ~HubUrlRecorder() override { platform::setUrlOpener(nullptr); }
    bool open(const QString& address) override {
        addresses.append(address);
        return true;
    }
    QStringList addresses;
};
