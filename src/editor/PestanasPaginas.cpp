#include "PestanasPaginas.h"

#include <QProxyStyle>

namespace {
// The program's style with half its horizontal tab padding: the tabs' width and the place of
// their text come from the same measure, so no text is cut.
class EstiloPestanas : public QProxyStyle {
public:
    int pixelMetric(PixelMetric medida, const QStyleOption *opcion, const QWidget *widget) const override
    {
        const int valor = QProxyStyle::pixelMetric(medida, opcion, widget);
        return medida == PM_TabBarTabHSpace ? valor / 2 : valor;
    }
};
} // namespace

BarraPaginas::BarraPaginas(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("BarraPaginas"));
    auto *estilo = new EstiloPestanas;
    estilo->setParent(this); // a widget does not own the style it is given
    setStyle(estilo);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setExpanding(false);
}

PestanasPaginas::PestanasPaginas(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new BarraPaginas(this));
    const int icono = fontMetrics().height() * 3 / 5; // a mark beside the text, not a picture
    setIconSize(QSize(icono, icono));
}
