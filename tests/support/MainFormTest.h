// Test fixture for the class library's forms and controls: MainForm, a main form with
// a control of each kind and a menu, whose handlers record their calls, created through
// the application and shown, active, for each test (TheForm).
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "tests/support/AppTest.h"
#include "tests/support/TestForm.h"

inline constexpr const char* MainDesign = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 120
  BorderStyle = bsSingle
  KeyPreview = True
  Menu = Menu1
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  object Image1: TImage
    Left = 10
    Top = 10
    Width = 40
    Height = 40
    OnMouseDown = MouseDown
    OnDblClick = DblClick
  end
  object Memo1: TMemo
    Left = 200
    Top = 0
    Width = 80
    Height = 80
    TabOrder = 1
  end
  object Button1: TButton
    Left = 300
    Caption = 'Solve'
    TabOrder = 0
    OnClick = Click
  end
  object Speed1: TSpeedButton
    Left = 10
    Top = 60
    Width = 40
    Height = 20
    OnClick = Click
  end
  object Status1: TStatusBar
    Height = 20
    SizeGrip = False
  end
  object Menu1: TMainMenu
    object Bar1: TMenuItem
      Caption = 'Exit'
      Default = True
      OnClick = Click
    end
    object Drop1: TMenuItem
      Caption = 'Settings'
      OnClick = Click
      object Item1: TMenuItem
        Caption = 'Tesu && Obren'
        OnClick = Click
      end
      object Line1: TMenuItem
        Caption = '-'
      end
    end
  end
end
)";

class MainForm : public TTestForm {
  public:
    explicit MainForm(TComponent* owner)
        : TTestForm(
              owner, MainDesign,
              {"Image1", "Memo1", "Button1", "Speed1", "Status1", "Menu1", "Bar1", "Drop1", "Item1",
               "Line1", "FormClose", "FormKeyDown", "Click", "MouseDown", "DblClick"}) {}
};

inline MainForm* TheForm = nullptr;

class MainFormTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        Application->CreateForm(TheForm);
        TheForm->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(TheForm->Window()));
        TheForm->calls.clear();
    }

    QWindow* Window() { return TheForm->Window()->windowHandle(); }

    // A point of a control in window coordinates, for input through the window system.
    QPoint At(TControl* c, QPoint p) { return c->Widget()->mapTo(TheForm->Window(), p); }
};
