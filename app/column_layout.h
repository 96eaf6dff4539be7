// The main area's three columns: the project panel at a fixed 200 pixels, then the editor and the
// stage, each asking for 450. Width beyond that is shared equally by editor and stage; a
// narrower window takes it from the stage first, then the editor.
#pragma once

#include <QLayout>
#include <array>

namespace vok::app {

struct ColumnWidths {
    int project = 0;
    int editor = 0;
    int stage = 0;
};

// For a main area `total` pixels wide with every column shown.
ColumnWidths column_widths(int total);

class ColumnLayout : public QLayout {
  public:
    explicit ColumnLayout(QWidget* parent = nullptr);
    ~ColumnLayout() override;

    // In order: project panel, editor column, stage column. A hidden column takes no room;
    // a column shown alone takes all of it.
    void set_columns(QWidget* project, QWidget* editor, QWidget* stage);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    std::array<QLayoutItem*, 3> columns_{};
};

}  // namespace vok::app
