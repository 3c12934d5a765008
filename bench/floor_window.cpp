// Floor for the start-up benchmark: the least a Qt program does to show a maximised window
// that paints one label, without Qt's look at the graphics card, as the program makes its
// windows. Prints PAINTED and ends at once when the label paints.

#include "platform/widgets/firstwindow.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

class PaintedLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        std::puts("PAINTED");
        std::fflush(stdout);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    skipGraphicsCardLook();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new PaintedLabel(QStringLiteral("ESC. PRIM. BENITO JUÁREZ GARCÍA")));
    window.showMaximized();
    return app.exec();
}
