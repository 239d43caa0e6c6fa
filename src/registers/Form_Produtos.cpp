#include "registers/Form_Produtos.h"

#include "startup/app.h"

#include <QKeyEvent>

namespace kv {

Form_Produtos::Form_Produtos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                             QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    construirTela();
    ligarEventos();
    Form_Load();
}

Form_Produtos::~Form_Produtos() = default;

void Form_Produtos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    Form_Activate();
}

bool Form_Produtos::eventFilter(QObject* objeto, QEvent* evento) {
    if (eventoPesquisa(objeto, evento)) return true;
    return QWidget::eventFilter(objeto, evento);
}

void Form_Produtos::ligarEventos() {
    ligarEventosPesquisa();
    ligarEventosImpostos();
    ligarEventosAjuste();
    ligarEventosPainel();
}

void Form_Produtos::Form_Load() {}
void Form_Produtos::Form_Activate() {}
void Form_Produtos::modoNovo() {}
void Form_Produtos::modoPesquisa() {}
void Form_Produtos::modoFicha() {}
void Form_Produtos::Limpar_campos() {}
void Form_Produtos::LERCOMBO() {}
void Form_Produtos::Carregar_Sazonalidades() {}
void Form_Produtos::CarregarProduto() {}
void Form_Produtos::mostrarProduto(const ProdutoSimplificado&) {}
ProdutoSimplificado Form_Produtos::lerCampos() const {
    return {};
}
void Form_Produtos::Command1_Click(int) {}
void Form_Produtos::gravarPeloBotao() {}
void Form_Produtos::excluir() {}
void Form_Produtos::etiqueta() {}
void Form_Produtos::exportarExcel() {}
void Form_Produtos::entrarCampo(int) {}
bool Form_Produtos::sairCampo(int) {
    return true;
}
bool Form_Produtos::So_numeros(int, QKeyEvent*) {
    return false;
}
void Form_Produtos::corPromocao() {}

} // namespace kv
