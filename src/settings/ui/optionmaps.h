#pragma once

#include "settings/settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The controls of the options dialog as data: for every page, which control edits which setting,
// with its caption and its kind. The dialog builds its pages, fills them from the settings and
// stores them back by walking these tables.

enum class OptionKind {
    Check,    // a check box: a flag, or the two stored values of `values` (off, on)
    Spin,     // a spin box within minimum .. maximum
    Number,   // a number box checked when left (the dialog's handler checks the range)
    Color,    // a colour swatch: double click opens the colour dialog
    FontName, // the screen fonts, typed names taken too
    FontSize, // the program's font-size list, typed sizes taken too
    Radio,    // a box of radio buttons, one per entry of `choices`
    Combo,    // a drop-down list, one entry per `choices`
    Text,     // a line of text, with a browse button when `buttonName` is set
    Folder,   // a folder, with a browse button; stored with its trailing separator
    Label,    // a text the dialog fills in; edits nothing
};

// Reads and writes the one setting a control edits.
struct OptionSetting
{
    std::function<QVariant(const Settings &)> get;
    std::function<void(Settings &, const QVariant &)> set;
};

struct OptionControl
{
    const char *name = nullptr; // objectName of the control
    QString caption;
    OptionKind kind = OptionKind::Check;
    OptionSetting setting;
    // Title of the frame the control sits in; neighbours with the same title share the frame.
    QString group;
    // Radio and Combo: the entries; `values` the stored value of each entry (empty: the entry's
    // index), and `fallback` the entry shown for a stored value found among none of them.
    QStringList choices;
    QVariantList values;
    int fallback = 0;
    int minimum = 0; // Spin, Number
    int maximum = 0;
    QString suffix;                   // a text after the control ("日間")
    const char *buttonName = nullptr; // Text, Folder: the browse button
    QString buttonCaption;
    QStringList buttonNames; // Radio: buttons with names of their own
    bool hidden = false;
};

struct OptionPage
{
    const char *name = nullptr; // objectName of the page
    QString group;              // the topic tree's group node
    QString leaf;               // the page's own node
    std::vector<OptionControl> controls;
};

// The pages in the order of the topic tree.
const std::vector<OptionPage> &OptionPages();
// nullptr when no page has a control of that name.
const OptionControl *FindOptionControl(const QString &name);

// The entry of a Radio or Combo control that shows `stored`.
int OptionEntryOf(const OptionControl &control, const QVariant &stored);
// The value stored for entry `entry` of a Radio or Combo control.
QVariant OptionValueOf(const OptionControl &control, int entry);

// The input-method choices ("IME制御") and the mode numbers stored for them.
QStringList ImeModeChoices();
QVariantList ImeModeValues();
