#pragma once

#include <QFrame>

// A colour field of a dialog: shows its colour; a double click opens the colour dialog and takes
// the chosen colour.
class ColorSwatch : public QFrame
{
    Q_OBJECT
public:
    ColorSwatch(const QString &name, int color, QWidget *parent = nullptr);

    int color() const { return m_color; }
    void setColor(int color);

signals:
    void colorChanged(int color);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_color;
};
