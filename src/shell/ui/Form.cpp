#include "shell/ui/Form.h"

#include "shell/ui/Forms.h"

#include <QCloseEvent>

Form::Form(QWidget* parent) : QWidget(parent) {
    // Lets a style sheet paint the window background, as a skin expects.
    setAttribute(Qt::WA_StyledBackground);
}

void Form::unloadMe() {
    Forms::unload(this);
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    Forms::unload(this);
}
