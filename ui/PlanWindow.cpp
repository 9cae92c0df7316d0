// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanWindow.h"

#include "calc/NumberText.h"
#include "vcl/FormatSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shows an interest plan as a summary, a step chart and a table, and offers it in the main window
// through an action. PlanFollower keeps the latest inputs and makes the window when it is first
// opened; PlanWindow computes the rows from the inputs and gives the chart and the table model a
// copy each. Copying and CSV export use the texts the model has prepared, so they match the table.
// A new decimal separator goes to model and chart first, after which the columns are fitted and
// the summary rewritten.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Amount(ostavel::Extended value, ostavel::DecimalSeparator separator) {
    return QString::fromStdString(ostavel::FormatFloat(value, separator));
}

// A step of 1, 2 or 5 times a power of ten, at least `raw`.
double NiceStep(double raw) {
    // For raw = 0.3 the power is 0.1, and of 0.1, 0.2 and 0.5 the last is the first that is large
    // enough. The small slack in the comparison keeps a rounding error from pushing an exact step
    // up to the next one. raw must be above zero for the logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw * (1 - 1e-9))
            return std::isfinite(factor * power) ? factor * power : raw;
    // Reached when no candidate compares as large enough, for instance when the power underflows
    // to zero for a tiny raw.
    return raw;
}

// An axis label: as many decimals as the step needs, exponent form for
// values too long for that.
QString AxisNumber(double value, double step, ostavel::DecimalSeparator separator) {
    const QString point = QString::fromStdString(ostavel::Utf8(separator));
    QString text;
    if (std::abs(value) < 1e15 && step >= 1e-9) {
        // Amounts below a euro apart show their cents, as amounts do.
        const int needed = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 9);
        // A step of 0.5 needs one decimal and gets two, a step of 0.005 gets three, and a step of
        // 20 none. The limit of 9 fits the smallest step let into this branch.
        const int decimals = needed > 0 ? std::max(needed, 2) : 0;
        text = QString::number(value, 'f', decimals);
        // Thousands set apart by a narrow space, which reads the same beside
        // a point or a comma.
        const qsizetype digitsEnd = text.contains(QLatin1Char('.')) ? text.indexOf(QLatin1Char('.')) : text.size();
        const qsizetype digitsStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Working from the right keeps the positions still to come valid: "1234567.00" is split at
        // 4, then at 1. Stopping at digitsStart keeps "-123" from getting a space after its sign.
        for (qsizetype at = digitsEnd - 3; at > digitsStart; at -= 3)
            text.insert(at, QChar(0x202F));
    } else {
        // Enough digits to tell one label from the next.
        const int digits = std::clamp(int(std::floor(std::log10(std::max(std::abs(value), step))) -
                                          std::floor(std::log10(step))) +
                                          1,
                                      1, 17);
        // The precision counts the digits after the point, hence one less: a value of 1.25e200
        // with a step of 5e198 needs 200 - 198 + 1 = 3 digits, two of them decimals.
        text = QString::number(value, 'E', digits - 1);
        // "1.25E+200" as the window writes it: "1,25E200".
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        // Qt writes the exponent with a sign and at least two digits. The sign is taken off here,
        // and a minus is put back below, so "+05" ends as "5" and "-09" as "-9".
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = text.left(e + 1) + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    // This comes last because the grouping above finds the end of the whole digits by the '.'.
    text.replace(QLatin1Char('.'), point);
    return text;
}

const QString NoResult = QStringLiteral("Kein Ergebnis");

} // namespace

// The table.

PlanModel::PlanModel(QObject* parent) : QAbstractTableModel(parent) {}

// The row count is taken from Texts_, so the texts have to be rewritten between begin and end of
// the reset, or views would see the count change unannounced.
void PlanModel::SetRows(std::vector<ostavel::Planzeile> rows) {
    beginResetModel();
    Rows_ = std::move(rows);
    WriteTexts();
    endResetModel();
}

// The number of rows stays the same, so views keep their selection and scroll position and need
// only fetch the texts again. With no rows there is no valid index to report.
void PlanModel::SetSeparator(ostavel::DecimalSeparator separator) {
    Separator_ = separator;
    WriteTexts();
    if (!Rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void PlanModel::WriteTexts() {
    // Once for all rows: a view asks for the texts of a long plan again and
    // again as it scrolls and measures.
    Texts_.clear();
    Texts_.reserve(Rows_.size());
    for (const ostavel::Planzeile& row : Rows_) {
        const auto texts = ostavel::PlanTexte(row, Separator_);
        auto& shown = Texts_.emplace_back();
        for (std::size_t k = 0; k < texts.size(); ++k)
            shown[k] = QString::fromStdString(texts[k]);
    }
}

// Writes the header and then all rows, with `between` separating the fields and `end` closing each
// line, the last one included. It reads the prepared texts, so the separator in force is already
// in them.
QString PlanModel::Text(QChar between, const QString& end, bool quote) const {
    const auto field = [&](const QString& text) {
        if (!quote || !(text.contains(between) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
            return text;
        // Quotes inside the field are doubled before the outer pair is added; the other way round
        // the outer pair would be doubled too. The field a"b comes out as "a""b".
        QString quoted = text;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    QString text;
    const auto line = [&](const auto& fields) {
        bool first = true;
        for (const auto& f : fields) {
            if (!first)
                text += between;
            first = false;
            text += field(f);
        }
        text += end;
    };
    std::array<QString, ostavel::PlanSpalten.size()> header;
    for (std::size_t k = 0; k < header.size(); ++k)
        header[k] = FromUtf8(ostavel::PlanSpalten[k]);
    line(header);
    for (const auto& row : Texts_)
        line(row);
    return text;
}

// A valid parent means a cell, and cells of a flat table have no children. Counting Texts_ also
// bounds the row that data() uses to index the same vector.
int PlanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Texts_.size());
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ostavel::PlanSpalten.size());
}

QVariant PlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Texts_[std::size_t(index.row())][std::size_t(index.column())];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and sections out of range are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FromUtf8(ostavel::PlanSpalten[std::size_t(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// The chart.

PlanChart::PlanChart(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Kapital über die Tage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Only stores the plan and asks for a repaint; scale, ticks and curve are worked out anew in each
// paintEvent, so a resize or a palette change needs no further bookkeeping.
void PlanChart::SetPlan(double deposit, std::int32_t days, std::vector<ostavel::Planzeile> rows) {
    Deposit_ = deposit;
    Days_ = days;
    Rows_ = std::move(rows);
    update();
}

void PlanChart::SetSeparator(ostavel::DecimalSeparator separator) {
    Separator_ = separator;
    update();
}

void PlanChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const QFontMetrics metrics = fontMetrics();
    const QColor ink = colours.color(QPalette::Text);
    // The rest relies on this check: it takes Rows_.back() and divides by Days_.
    if (Rows_.empty() || Days_ <= 0) {
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, NoResult);
        return;
    }

    const double lowest = Deposit_;
    // The last row stands for the highest capital, which presumes that capital does not fall from
    // row to row. The maximum keeps the span from turning negative.
    const double highest = std::max(Rows_.back().Kapital, Deposit_);
    // A plan whose interest is too small to tell on the axis still gets one.
    double span = highest - lowest;
    // Written as a negation so that NaN is caught as well. The replacement is relative to the
    // deposit, 1e-6 for a deposit of 1000000, and never zero, because positions are divided by the
    // span.
    if (!(span > 0))
        span = std::max(std::abs(lowest) * 1e-12, 1e-9);

    const int line = metrics.height();
    const int tick = 4;
    // Large amounts in a unit of their own ("Mio. EUR", ..., "10³⁰³ EUR"), as
    // the page's chart has them.
    const ostavel::AxisUnit unit = ostavel::CapitalAxisUnit(highest);
    // Only the tick labels are divided by this factor; values and positions stay in EUR
    // throughout.
    const double factor = std::pow(10.0, unit.power);
    const QString yTitle = QStringLiteral("Kapital in ") + QString::fromStdString(unit.name);
    const QString xTitle = QStringLiteral("Tag");
    const QString base = QStringLiteral("Anlagebetrag ") + Amount(Deposit_, Separator_);

    // Room for the labels: the plot's height sets how many capital ticks
    // there are, their texts set the left margin.
    const int top = line + line / 2;
    // Two text lines go below the plot, the day numbers and the axis title, beside the tick marks
    // and a small gap.
    const int bottom = 2 * line + tick + 4;
    // The minimum keeps the divisions and the plot's rectangle meaningful in a very small window,
    // where the drawing then runs past the edge.
    const int plotHeight = std::max(40, height() - top - bottom);
    // The deposit's line stands a label's height above the day axis; the
    // highest capital a little below the top. Positions are reckoned as
    // shares of the span, which stays finite up to the largest capital.
    const int baseAbove = line + 6;
    const int rise = std::max(1, plotHeight - baseAbove - line / 2);
    // Gives the height in pixels over the day axis. With a line of 16 and a plot height of 300,
    // baseAbove is 22 and rise is 270, so the deposit lies at 22 and the highest capital at 292.
    const auto aboveAxis = [&](double capital) {
        return baseAbove + (capital - lowest) / span * rise;
    };
    // Allows two text lines for each tick and at most six steps over the span. A plot height of
    // 300 with a line of 16 would fit 9, so 6 is used; a span of 1000 then gives 166.7, rounded up
    // to a step of 200.
    const double yStep = NiceStep(span / std::max(1, std::min(6, plotHeight / (2 * line))));

    struct Tick {
        double value;
        QString text;
    };
    std::vector<Tick> yTicks;
    {
        // Starts at the first multiple of the step at or above the deposit. Values are computed
        // from k rather than summed, so rounding errors do not build up, and the bound of 50 ends
        // the loop even where adding k no longer changes a very large `first`.
        const double first = std::ceil(lowest / yStep);
        for (int k = 0; k < 50; ++k) {
            double value = (first + k) * yStep;
            if (!(aboveAxis(value) <= plotHeight))
                break;
            if (std::abs(value) < yStep * 1e-9)
                value = 0;
            yTicks.push_back({value, AxisNumber(value / factor, yStep / factor, Separator_)});
        }
    }
    // Half the title's width is enough: the title is drawn from the window's edge to plot.left() +
    // labelWidth, which is more than twice labelWidth.
    int labelWidth = metrics.horizontalAdvance(yTitle) / 2;
    for (const Tick& t : yTicks)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(t.text));
    const QString lastDay = AxisNumber(Days_, 1, Separator_);
    const int left = labelWidth + tick + 8;
    // The last day's label is centred on the plot's right edge, so half of it sticks out.
    const int right = metrics.horizontalAdvance(lastDay) / 2 + 8;
    const QRect plot(left, top, std::max(40, width() - left - right), plotHeight);

    const auto X = [&](double day) { return plot.left() + day / Days_ * plot.width(); };
    // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to reach the day
    // axis drawn just below it.
    const auto Y = [&](double capital) { return plot.bottom() + 1 - aboveAxis(capital); };

    // Grid, axes and ticks on whole pixels, so that they stay sharp at every
    // scale; the curve is smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(90);
    painter.setFont(font());
    for (const Tick& t : yTicks) {
        const int y = int(std::lround(Y(t.value)));
        painter.setPen(grid);
        painter.drawLine(plot.left() + 1, y, plot.right(), y);
        painter.setPen(ink);
        painter.drawLine(plot.left() - tick, y, plot.left(), y);
        painter.drawText(QRect(0, y - line / 2, plot.left() - tick - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, t.text);
    }
    // Days: whole numbers, grouped as the amounts, as many as fit beside
    // each other.
    const int dayLabel = metrics.horizontalAdvance(lastDay) + metrics.horizontalAdvance(u'0') * 3;
    // With 365 days, 500 pixels and labels of 24 + 24 = 48 pixels, 10 labels fit; 36.5 days is
    // rounded up to a step of 50. The minimum of 1 keeps a short term from getting fractions of a
    // day.
    const double dayStep =
        std::max(1.0, NiceStep(double(Days_) / std::max(1, plot.width() / std::max(1, dayLabel))));
    std::vector<double> days;
    for (double day = 0; day <= Days_ + 0.5; day += dayStep)
        days.push_back(std::round(day));
    // The term's last day too, where the round days stop short of it and its
    // text has room beside the last of them: the axis shows where the plan
    // ends.
    const auto dayText = [&](double day) { return AxisNumber(day, dayStep, Separator_); };
    // Labels are centred on their ticks, so two neighbours need half of each width plus a gap of
    // 8. In the example above, day 365 lies about 20 pixels after day 350, while two labels of 24
    // need 32, so it is left out.
    if (days.back() < Days_ &&
        X(Days_) - X(days.back()) >= (metrics.horizontalAdvance(dayText(days.back())) +
                                      metrics.horizontalAdvance(lastDay)) / 2.0 + 8)
        days.push_back(Days_);
    for (const double day : days) {
        const int x = int(std::lround(X(day)));
        painter.setPen(ink);
        painter.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 1 + tick);
        const QString text = dayText(day);
        const int w = metrics.horizontalAdvance(text);
        // The rectangle reaches a full text width to either side of the tick, which centres the
        // text on it with room to spare.
        painter.drawText(QRect(x - w, plot.bottom() + tick + 2, 2 * w, line), Qt::AlignHCenter,
                         text);
    }
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom() + 1);
    painter.drawLine(plot.left(), plot.bottom() + 1, plot.right(), plot.bottom() + 1);
    painter.drawText(QRect(0, 0, plot.left() + labelWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     yTitle);
    painter.drawText(QRect(plot.left(), plot.bottom() + tick + 2 + line, plot.width(), line),
                     Qt::AlignHCenter, xTitle);

    // The deposit: a dashed base line, named below it at its right end.
    const int baseY = int(std::lround(Y(Deposit_)));
    QPen dashed(ink, 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLine(plot.left() + 1, baseY, plot.right(), baseY);
    painter.setPen(ink);
    // This text fits between the dashed line and the day axis because baseAbove sets aside a text
    // line and 6 pixels: 2 go above the text and 4 below.
    painter.drawText(QRect(plot.left(), baseY + 2, plot.width() - 4, line),
                     Qt::AlignRight | Qt::AlignTop, base);

    // The capital: level through each period, one step up at its crediting.
    QPainterPath steps(QPointF(X(0), Y(Deposit_)));
    double capital = Deposit_;
    // Each row adds two segments: across to its day at the old capital, then straight up to the
    // new one. From a deposit of 1000, a row for day 30 with 1010 adds the points (30, 1000) and
    // (30, 1010).
    for (const ostavel::Planzeile& row : Rows_) {
        steps.lineTo(X(row.Tag), Y(capital));
        capital = row.Kapital;
        steps.lineTo(X(row.Tag), Y(capital));
    }
    // The fill needs a closed shape, so a copy is led back along the deposit's line. `steps`
    // itself stays open, or the pen would draw that lower edge as well.
    QPainterPath area = steps;
    area.lineTo(X(Days_), Y(Deposit_));
    area.closeSubpath();
    const QColor curve = colours.color(QPalette::Highlight);
    QColor fill = curve;
    fill.setAlpha(45);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(area, fill);
    painter.setPen(QPen(curve, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(steps);
    // Where the steps stand apart, each crediting gets a dot.
    if (plot.width() / double(Rows_.size()) >= 8) {
        painter.setBrush(curve);
        painter.setPen(Qt::NoPen);
        for (const ostavel::Planzeile& row : Rows_)
            painter.drawEllipse(QPointF(X(row.Tag), Y(row.Kapital)), 3, 3);
    }
}

// The window.

PlanWindow::PlanWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Zinsverlauf"));
    setObjectName(QStringLiteral("Zinsverlauf"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    Summary_ = new QLabel(central);
    Summary_->setObjectName(QStringLiteral("Zusammenfassung"));
    Summary_->setWordWrap(true);
    Summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Summary_);

    Chart_ = new PlanChart(central);
    Chart_->setObjectName(QStringLiteral("Diagramm"));
    layout->addWidget(Chart_, 3);

    Model_ = new PlanModel(this);
    Table_ = new QTableView(central);
    Table_->setObjectName(QStringLiteral("Tabelle"));
    Table_->setAccessibleName(QStringLiteral("Zinsverlauf nach Perioden"));
    Table_->setModel(Model_);
    Table_->verticalHeader()->hide();
    // Fixed heights spare the view from measuring the rows of a long plan. The low minimum lets
    // the font decide the height instead of the style's own minimum.
    Table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table_->verticalHeader()->setMinimumSectionSize(1);
    Table_->verticalHeader()->setDefaultSectionSize(Table_->fontMetrics().height() + 8);
    Table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The viewport is watched rather than the table, since its width is what the columns share,
    // and it also changes when a vertical scroll bar comes or goes.
    Table_->viewport()->installEventFilter(this);
    Table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_->setAlternatingRowColors(true);
    Table_->setWordWrap(false);
    // Tab moves on to the buttons instead of stepping through the cells.
    Table_->setTabKeyNavigation(false);
    layout->addWidget(Table_, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Copy_ = new QPushButton(QStringLiteral("Tabelle kopieren"), central);
    Copy_->setObjectName(QStringLiteral("Kopieren"));
    Save_ = new QPushButton(QStringLiteral("Als CSV speichern …"), central);
    Save_->setObjectName(QStringLiteral("AlsCsvSpeichern"));
    buttons->addWidget(Copy_);
    buttons->addWidget(Save_);
    layout->addLayout(buttons);
    setCentralWidget(central);

    connect(Copy_, &QPushButton::clicked, this, &PlanWindow::CopyTable);
    connect(Save_, &QPushButton::clicked, this, &PlanWindow::SaveCsv);
    // A window for looking: Esc puts it away.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    // Called once by hand because the signal reports only later changes. It uses the model, chart,
    // table and summary, so all four must exist by now.
    FollowSeparator();
    connect(&TFormatSettings::Instance(), &TFormatSettings::Changed, this,
            &PlanWindow::FollowSeparator);
    Clear();
    resize(640, 600);
}

// The model must have the new separator before FitColumns, which measures the texts it holds.
void PlanWindow::FollowSeparator() {
    const ostavel::DecimalSeparator separator = DecimalSeparator();
    Model_->SetSeparator(separator);
    Chart_->SetSeparator(separator);
    FitColumns();
    WriteSummary();
}

void PlanWindow::FitColumns() {
    // Each column as wide as its longest text, header included, so that no
    // amount is cut; what room is left is shared out (LayOutColumns).
    const QFontMetrics cells(Table_->font());
    const QFontMetrics heads(Table_->horizontalHeader()->font());
    // Two digit widths of space are added to the longest text of each column.
    const int margin = 2 * cells.horizontalAdvance(u'0');
    for (int column = 0; column < Model_->columnCount(); ++column) {
        int widest = heads.horizontalAdvance(Model_->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < Model_->rowCount(); ++row)
            widest = std::max(
                widest, cells.horizontalAdvance(Model_->index(row, column).data().toString()));
        Needed_[std::size_t(column)] = widest + margin;
    }
    LayOutColumns();
}

void PlanWindow::LayOutColumns() {
    int needed = 0;
    for (const int width : Needed_)
        needed += width;
    const int count = int(Needed_.size());
    // When the columns need more than the viewport offers, nothing is shared out and the table
    // scrolls sideways. Otherwise each column gets an equal part and the last one the remainder:
    // 10 spare pixels over 4 columns give 2 each and 2 more to the last.
    const int spare = std::max(0, Table_->viewport()->width() - needed);
    for (int column = 0; column < count; ++column)
        Table_->setColumnWidth(column, Needed_[std::size_t(column)] + spare / count +
                                           (column == count - 1 ? spare % count : 0));
}

bool PlanWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table_->viewport() && event->type() == QEvent::Resize)
        LayOutColumns();
    // The event is passed on, not consumed, so the viewport still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

// The chart gets a copy of the rows and the model takes over the vector, so the chart has to come
// first. WriteSummary reads Inputs_ and the model's rows and therefore runs after both are set.
void PlanWindow::SetPlan(const ostavel::Eingaben& inputs) {
    std::vector<ostavel::Planzeile> rows = ostavel::Zinsplan(
        inputs.Anlagebetrag, inputs.Anlagedauer, inputs.Tageszinssatz, inputs.Verrechnungstage);
    Inputs_ = inputs;
    Chart_->SetPlan(inputs.Anlagebetrag, inputs.Anlagedauer, rows);
    Model_->SetRows(std::move(rows));
    FitColumns();
    Table_->scrollToTop();
    Copy_->setEnabled(true);
    Save_->setEnabled(true);
    WriteSummary();
}

// Empties chart and table and disables both buttons, but leaves the window open, where the summary
// then says that there is no result.
void PlanWindow::Clear() {
    Inputs_.reset();
    Chart_->SetPlan(0, 0, {});
    Model_->SetRows({});
    Copy_->setEnabled(false);
    Save_->setEnabled(false);
    WriteSummary();
}

void PlanWindow::WriteSummary() {
    const auto& rows = Model_->Rows();
    // Inputs may be present and still yield no rows; that case has to end here too, as rows.back()
    // is used below.
    if (!Inputs_ || rows.empty()) {
        Summary_->setText(NoResult + QStringLiteral(": Die letzte Berechnung im Hauptfenster hat "
                                                    "kein Ergebnis ergeben."));
        Chart_->setAccessibleDescription(NoResult);
        return;
    }
    const ostavel::DecimalSeparator separator = DecimalSeparator();
    const QString deposit = Amount(Inputs_->Anlagebetrag, separator);
    // The last row carries the running figures at the end of the term, so nothing has to be added
    // up here.
    const QString earned = Amount(rows.back().ZinsenBisher, separator);
    const QString end = Amount(rows.back().Kapital, separator);
    const QString periods = rows.size() == 1 ? QStringLiteral("1 Periode")
                                             : QStringLiteral("%1 Perioden").arg(rows.size());
    // Each single arg() fills the lowest-numbered marker still left, so the order of the calls
    // must follow the numbering. The last call fills %4 and %5 together.
    Summary_->setText(QStringLiteral("%1 EUR, %2 Tage, Zinsgutschrift alle %3 Tage: %4, "
                                     "Zinsertrag %5 EUR.")
                          .arg(deposit)
                          .arg(Inputs_->Anlagedauer)
                          .arg(Inputs_->Verrechnungstage)
                          .arg(periods, earned));
    Chart_->setAccessibleDescription(
        QStringLiteral("Von %1 EUR am Tag 0 in %2 Stufen auf %3 EUR am Tag %4")
            .arg(deposit)
            .arg(rows.size())
            .arg(end)
            .arg(Inputs_->Anlagedauer));
}

QString PlanWindow::TableText() const {
    return Model_->Text(QLatin1Char('\t'), QStringLiteral("\n"), false);
}

QByteArray PlanWindow::Csv() const {
    // With a semicolon between the fields, amounts with a decimal comma need no quotes. The bytes
    // are UTF-8 without a byte order mark.
    return Model_->Text(QLatin1Char(';'), QStringLiteral("\r\n"), true).toUtf8();
}

void PlanWindow::CopyTable() {
    if (HasPlan())
        QApplication::clipboard()->setText(TableText());
}

void PlanWindow::SaveCsv() {
    if (!HasPlan())
        return;
    QFileDialog dialog(this, QStringLiteral("Zinsverlauf als CSV speichern"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
    // Added when the name typed in has no suffix.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("Zinsverlauf.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().constFirst();
    QSaveFile file(name);
    const QByteArray csv = Csv();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves an existing file as it was. A short write counts as a failure and, through the short
    // circuit, keeps commit() from being reached.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("„%1“ konnte nicht gespeichert werden:\n%2")
                                 .arg(QDir::toNativeSeparators(name), file.errorString()));
    }
}

// The offer in the main window.

PlanFollower::PlanFollower() : Open_(new QAction(QStringLiteral("Zinsverlauf anzeigen …"), this)) {
    // F8: no control of the main window takes it, nor does a text box (Ctrl+Shift+Z
    // is Redo there), nor the usual window managers.
    Open_->setShortcut(QKeySequence(Qt::Key_F8));
    // The shortcut works while the window holding one of the action's widgets is active, so it
    // takes effect only after OfferIn has added the action.
    Open_->setShortcutContext(Qt::WindowShortcut);
    Open_->setEnabled(false);
    connect(Open_, &QAction::triggered, this, &PlanFollower::Open);
}

PlanFollower::~PlanFollower() = default;

// The boxes share one action, so enabling or disabling it in Follow and Clear acts on all of them
// at once. addAction does not take ownership; the follower remains its parent.
void PlanFollower::OfferIn(const QList<QWidget*>& boxes) {
    for (QWidget* box : boxes)
        box->addAction(Open_);
}

void PlanFollower::Follow(const ostavel::Eingaben& inputs) {
    Inputs_ = inputs;
    // Cleared before the window is looked at, so a hidden or not yet created window is left marked
    // as out of date and Open fills it.
    WindowCurrent_ = false;
    Open_->setEnabled(true);
    // Only a window in sight is kept current; a hidden one catches up when opened.
    if (Window_ && Window_->isVisible()) {
        Window_->SetPlan(inputs);
        WindowCurrent_ = true;
    }
}

void PlanFollower::Clear() {
    Inputs_.reset();
    Open_->setEnabled(false);
    // A hidden window is emptied as well, so it has nothing to catch up on afterwards. The next
    // Follow resets the flag before Open can rely on it.
    if (Window_)
        Window_->Clear();
    WindowCurrent_ = true;
}

void PlanFollower::Open() {
    if (!Inputs_)
        return;
    if (!Window_)
        Window_ = std::make_unique<PlanWindow>();
    // Skips the computation when the window already shows these inputs, so a window closed and
    // opened again keeps its scroll position.
    if (!WindowCurrent_) {
        Window_->SetPlan(*Inputs_);
        WindowCurrent_ = true;
    }
    // show() alone does not bring forward a window that is already open behind others; raising and
    // activating it does so as far as the window manager allows.
    Window_->show();
    Window_->raise();
    Window_->activateWindow();
}
