#pragma once

#include "common/listagem.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv {

// "Listagem dos códigos especiais dos produtos dos fornecedores": the codes under which one
// supplier's invoices name the products, with the product each stands for, and the deletion of
// the marked ones.
class CODFORN : public Listagem {
    Q_OBJECT
public:
    explicit CODFORN(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The code of the supplier chosen in Combo1 (0: none).
    qint64 fornecedorEscolhido() const;
    // "&Listar": the codes of the supplier chosen in Combo1.
    void reconstruirListagem() override;
    // "&Marcar os NÃO ENCONTRADOS".
    void marcarNaoEncontrados();
    // "&Excluir": the marked codes of the listed supplier, after the question.
    void excluir();
    // "&Imprimir": the whole grid, titled with the supplier.
    void imprimirgrid() override;

    QLineEdit* Text1;
    QComboBox* Combo1;
    QPushButton* Command1[4] = {};
    QPushButton* Command2;

protected:
    Consulta consulta() override;
    std::optional<QStringList> linha(const QSqlQuery& registro) override;

private:
    // Typing in Text1: the first entry that begins with the text (case counts).
    void procurarFornecedor(const QString& texto);
    // The supplier whose codes the grid lists.
    qint64 listado_ = -1;
    QString entradaListada_; // its entry in the supplier list
};

} // namespace kv
