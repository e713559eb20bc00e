#pragma once

#include "platform/ui/dialogbase.h"
#include "settings/settings.h"

#include <QHash>

class QButtonGroup;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct OptionControl;

// The options dialog "オプション設定": a tree of topics on the left, one page of controls per
// topic on the right. It edits a copy of the settings; OK checks the calendar folder and stores
// every control into the copy, which the caller then applies.
class TdlgOptionSetting : public DialogBase
{
    Q_OBJECT
public:
    // `settings` carries the values in use now, the working hours and the custom time scale of the
    // open schedule included.
    explicit TdlgOptionSetting(const Settings &settings, QWidget *parent = nullptr);

    // The settings as the dialog left them (after OK: every control stored).
    const Settings &settings() const { return m_settings; }

    // Shows the page of the given name.
    void showPage(const QString &pageName);
    QString currentPage() const;

    // Handlers.
    void trv1Change(QTreeWidgetItem *node);
    void edtItemHeightExit();
    void edtChartHeightValidate();
    void speHourChange();
    void edtDateIniDirValidate();
    void btnOpen1Click();
    void btnOpen2Click();
    void ckbAutoBackupClick();
    void edtBackupDirValidate();
    void Button1Click();
    void rbnLinkLineDotClick();
    void cmbLinkLineWidthChange(int index);

protected:
    bool commitInput() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage(const std::vector<OptionControl> &controls);
    QWidget *buildControl(const OptionControl &control, QWidget *parent, QWidget **extra);
    void connectHandlers();
    void fill();
    void store();
    QVariant controlValue(const OptionControl &control) const;
    void setControlValue(const OptionControl &control, const QVariant &value);
    template <class T> T *control(const char *name) const;
    // The backup folder `folder` can take backups; otherwise the message is shown.
    bool checkBackupFolder(const QString &folder);

    Settings m_settings;
    QTreeWidget *m_trv1 = nullptr;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_pageScroller = nullptr;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QButtonGroup *> m_radioGroups;
};
