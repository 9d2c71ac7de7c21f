/*
 * Creates a QApplication and exits 0 only when the linked probeValue returns 0.
 */
#include <QApplication>

int probeValue();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return probeValue() == 0 ? 0 : 1;
}
