#include "PestanasPaginas.h"

#include <QStyle>

BarraPaginas::BarraPaginas(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("BarraPaginas"));
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setExpanding(false);
}

QSize BarraPaginas::tabSizeHint(int indice) const
{
    QSize tamano = QTabBar::tabSizeHint(indice);
    tamano.setWidth(tamano.width() - style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this) / 2);
    return tamano;
}

QSize BarraPaginas::minimumTabSizeHint(int indice) const { return tabSizeHint(indice); }

PestanasPaginas::PestanasPaginas(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new BarraPaginas(this));
    const int icono = fontMetrics().height() * 3 / 5; // a mark beside the text, not a picture
    setIconSize(QSize(icono, icono));
}
