#pragma once
// The editor's page tabs: twenty "Pág. N" tabs that stay visible side by side at 1280 pixels
// wide even when every page carries the fault mark (MarcasFallos: a small warning icon and red
// text). The tabs keep half the style's horizontal padding and a small icon; the scroll arrows
// remain only for windows narrower than that.
#include <QTabBar>
#include <QTabWidget>

class BarraPaginas : public QTabBar {
    Q_OBJECT
public:
    explicit BarraPaginas(QWidget *parent = nullptr);
};

class PestanasPaginas : public QTabWidget {
    Q_OBJECT
public:
    explicit PestanasPaginas(QWidget *parent = nullptr);
};
