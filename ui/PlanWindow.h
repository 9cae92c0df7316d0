// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "calc/Zinsplan.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTableView;

// The interest plan as a table: one row a crediting period, the columns and
// texts of the command line's plan, with the separator in force.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanModel(QObject* parent = nullptr);

    void SetRows(std::vector<ostavel::Planzeile> rows);
    // Writes the texts again, with this separator.
    void SetSeparator(ostavel::DecimalSeparator separator);
    const std::vector<ostavel::Planzeile>& Rows() const { return Rows_; }

    // The header line and every row, fields joined by `between`, each line
    // ending in `end`. A field holding `between`, a quote or a line break is
    // quoted, as CSV does it, when `quote` is set.
    QString Text(QChar between, const QString& end, bool quote) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void WriteTexts();

    std::vector<ostavel::Planzeile> Rows_;
    std::vector<std::array<QString, ostavel::PlanSpalten.size()>> Texts_;
    ostavel::DecimalSeparator Separator_ = U',';
};

// The capital over the days: the deposit as a base line, the capital as a
// line that steps up at every crediting, the axes labelled with the
// separator in force.
class PlanChart : public QWidget {
    Q_OBJECT
public:
    explicit PlanChart(QWidget* parent = nullptr);

    // An empty plan draws "Kein Ergebnis".
    void SetPlan(double deposit, std::int32_t days, std::vector<ostavel::Planzeile> rows);
    void SetSeparator(ostavel::DecimalSeparator separator);

    QSize sizeHint() const override { return {560, 260}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double Deposit_ = 0;
    std::int32_t Days_ = 0;
    std::vector<ostavel::Planzeile> Rows_;
    ostavel::DecimalSeparator Separator_ = U',';
};

// The window "Zinsverlauf": the plan of one computed case as a chart and a
// table, to be saved as CSV (';' between the fields, as German spreadsheets
// read it) or copied as the command line prints it (TAB between the fields).
class PlanWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlanWindow(QWidget* parent = nullptr);

    // The plan of the case the calculate command computed from these values.
    void SetPlan(const ostavel::Eingaben& inputs);
    // No result to show.
    void Clear();
    bool HasPlan() const { return Model_->rowCount() > 0; }

    // The table as the clipboard gets it, and as a CSV file holds it.
    QString TableText() const;
    QByteArray Csv() const;

public slots:
    void CopyTable();
    void SaveCsv();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowSeparator();
    void FitColumns();
    void LayOutColumns();
    void WriteSummary();

    PlanModel* Model_;
    PlanChart* Chart_;
    QTableView* Table_;
    QLabel* Summary_;
    QPushButton* Copy_;
    QPushButton* Save_;
    std::optional<ostavel::Eingaben> Inputs_;
    std::array<int, ostavel::PlanSpalten.size()> Needed_{}; // each column's width for its texts
};

// Follows the main window's last result and offers its plan: an entry
// "Zinsverlauf anzeigen …" with its key, in the context menu of the boxes it
// is offered in, that opens the plan window. Without a result the entry is
// off; a new result replaces the plan, a run that ends without one clears it.
// The window is made when first opened and lives as long as this.
class PlanFollower : public QObject {
    Q_OBJECT
public:
    PlanFollower();
    ~PlanFollower() override;

    // Puts the entry into these boxes' context menus; its key works while
    // their window is active.
    void OfferIn(const QList<QWidget*>& boxes);

    // A computed case: its plan is the one to show.
    void Follow(const ostavel::Eingaben& inputs);
    // No result: nothing to show.
    void Clear();

    QAction* OpenAction() const { return Open_; }
    // The plan window, once it has been opened.
    PlanWindow* Window() const { return Window_.get(); }

public slots:
    void Open();

private:
    QAction* Open_;
    std::unique_ptr<PlanWindow> Window_;
    std::optional<ostavel::Eingaben> Inputs_;
    bool WindowCurrent_ = false; // whether the window shows Inputs_
};
