#pragma once

#include "registers/registro_grupo.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Pesquisa de Grupos": finds the groups whose description contains a text, steps through them,
// saves the one on screen (description and profit percentage; the code stays) or deletes it.
class PGRUPOS : public QWidget {
    Q_OBJECT
public:
    explicit PGRUPOS(App& app, QWidget* parent = nullptr);

    // 0 the code (read-only), 1 the description, 2 the profit percentage.
    std::array<QLineEdit*, 3> Text1{};
    std::array<QPushButton*, 3> Command1{}; // 0 "&Gravar", 1 "&Sair", 2 "&Excluir"
    QPushButton* novapesquisa = nullptr;    // "&Nova Pesquisa"
    std::array<QPushButton*, 2> OUTRO{};    // 0 "<< &Anterior", 1 "&Próximo >>"

    // The groups found and the one on screen (-1: none).
    const std::vector<grupos::GrupoLido>& resultado() const { return resultado_; }
    int posicao() const { return posicao_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pesquisar();
    void carregar(int indice);
    void OUTRO_Click(int indice);
    void gravar();
    void excluir();
    void LIMPAR();
    void novaPesquisa();
    void sair();
    // Runs the save or deletion of the group on screen under the hourglass; done, the window
    // clears for the next search.
    void escrever(const std::function<grupos::Registro()>& escrita);
    // The write ended other than done: says why; false when it was done.
    bool recusado(grupos::Registro desfecho);
    // A write refused because another machine changed the group: the message, and the group
    // as it is now (or the next one found, when it was deleted).
    void outraMaquinaAlterou();
    void erro(const QString& descricao);

    App& app_;
    std::vector<grupos::GrupoLido> resultado_;
    int posicao_ = -1;
    bool tratando_ = false;
};

} // namespace kv
