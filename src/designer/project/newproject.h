#pragma once
// Where a project lives. TForm5 (instance Form5, "Создание проекта") fixes the working project
// folder at start-up, empties it after an orderly previous run, and creates a new project in a
// chosen folder from the default files under Temples. TTemples (Temples, "Шаблоны") is the
// template gallery of the packed projects in Demos, with picture, author and description; it
// opens one as a new project, installs templates through TNewTemp (NewTemp, "Новый шаблон") and
// deletes them. TReplaceProject (ReplaceProject, "Перенос проекта...") moves the open project
// to another folder.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vrl {

// The template picture's one-pass smoothing, in place: 24 bits per pixel; for each row from the
// second to the last but one and each column likewise, each colour byte of the pixel becomes
// the sum of its upper, lower, left and right neighbours' bytes shifted right by 2 (neighbours
// above and to the left are already smoothed when they are read).
void SmoothTemplatePicture(QImage &image);

// Asks Yes/No before a new or moved project is written into a folder that holds no project but
// entries of the names a project's own have (ProjectOwnEntries: they go, other files stay); true
// when the folder may be used.
bool MayUseFolderForProject(QWidget *parent, const QString &folder, bool resources = true);

// The folder a new project is proposed in: beside the working project folder, named `name`, or
// name + the smallest n >= 1 that no entry there has (names compared without regard to case).
// Nothing is made on disk.
QString NewProjectFolder(const QString &name);

class TForm5 : public QDialog {
    Q_OBJECT
public:
    // Runs FormCreate: the working folder this run holds is fixed, and emptied unless its crash
    // marker (Close.sys for Project) is there.
    explicit TForm5(QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    // Creates the new project in the folder of the box.
    void BitBtn1Click();
    void BitBtn3Click();
    void Button3Click();

    QLineEdit *sDirectoryEdit1 = nullptr;
    QPushButton *Button3 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    QCheckBox *c_ResDelete = nullptr, *c_MenuStyle = nullptr, *c_MagicQuites = nullptr;
    QLabel *Label2 = nullptr;   // hidden: the question about the open project

protected:
    void showEvent(QShowEvent *event) override;
};

class TTemples : public QDialog {
    Q_OBJECT
public:
    explicit TTemples(QWidget *parent = nullptr);

    // The file chosen in the open dialog `Open` (a packed project to install as a template).
    QString OpenFileName;

    void FormActivate();
    void ListView1Click();
    void Button1Click();
    void Button4Click();
    void Button5Click();
    // The template names (N of Demos/N.vln) in list order.
    QStringList TemplateNames() const;
    // The picture as shown, before it is fitted into the picture box.
    QImage ShownPicture() const { return m_picture; }

    QListWidget *ListView1 = nullptr;
    QLabel *Image1 = nullptr, *Label1 = nullptr, *Label5 = nullptr, *Label4 = nullptr;
    QLabel *Label6 = nullptr;   // hidden: the delete question
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString selectedName() const;
    QImage m_picture;
};

class TNewTemp : public QDialog {
    Q_OBJECT
public:
    explicit TNewTemp(QWidget *parent = nullptr);

    // The picture of Image1 (none when null).
    QImage Picture;
    void setPicture(const QImage &picture);

    void Button1Click();
    void Button3Click();

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QLabel *Image1 = nullptr;
};

class TReplaceProject : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceProject(QWidget *parent = nullptr);

    void FormActivate();
    void BitBtn1Click();

    QLineEdit *sDirectoryEdit1 = nullptr;
    QToolButton *sDirectoryEdit1Button = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QLabel *Label2 = nullptr;   // hidden: the question before a project there is replaced
    QFrame *Panel1 = nullptr;   // progress panel

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A folder that is the open project's, holds it, or lies in a folder of it that the
    // transfer copies is refused with a message: true when it was.
    bool refuseFolderOfTheProject(const QString &folder);
};

// The dialogs of this run.
inline QPointer<TForm5> Form5;
inline QPointer<TTemples> Temples;
inline QPointer<TNewTemp> NewTemp;
inline QPointer<TReplaceProject> ReplaceProject;

} // namespace vrl
