#include "product/pproduto.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

void pproduto::construirAbaDiversos(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    SSTab4 = new QTabWidget(aba);
    SSTab4->setObjectName(QStringLiteral("SSTab4"));
    layout->addWidget(SSTab4);
    const char* const paginas[] = {"Êste produto", "Produtos com Supervisor",
                                   "Sem NCM/PIS/COFINS/IPI/CFOP"};
    for (const char* legenda : paginas) {
        auto* pagina = new QWidget(SSTab4);
        pagina->setObjectName(QString::fromUtf8(legenda));
        SSTab4->addTab(pagina, QString::fromUtf8(legenda));
    }
    construirEsteProduto(SSTab4->widget(0));
    construirSupervisor(SSTab4->widget(1));
    construirSemImpostos(SSTab4->widget(2));
    connect(SSTab4, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1) listar_superv();
        if (pagina == 2) prepararSemImpostos();
    });
}

} // namespace kv
