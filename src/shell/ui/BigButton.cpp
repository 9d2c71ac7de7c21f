/*
 * Builds a large button from the main window's property file, which is read once, and sizes it
 * from the named bag's extent before applying the bag's properties.
 */
#include "shell/ui/BigButton.h"

#include "button/ButtonPropertiesMainWindow.h"

BigButton* makeBigButton(const QString& name, QWidget* parent, int x, int y) {
    static const ButtonPropertyFile builtIn = mainWindowButtonProperties();
    const ButtonPropertyBag bag = builtIn.bag(name);
    auto* button = new mxbutton(parent);
    button->setObjectName(name);
    button->setGeometry(QRect(QPoint(x, y), mxbutton::sizeFromExtent(bag)));
    button->readProperties(bag);
    return button;
}
