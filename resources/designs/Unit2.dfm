object Form2: TForm2
  Left = 531
  Top = 535
  BorderStyle = bsDialog
  Caption = 'About...........'
  ClientHeight = 192
  ClientWidth = 326
  Font.Charset = ANSI_CHARSET
  Font.Color = clBlack
  Font.Height = -12
  Font.Name = 'Arial'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 15
  object Image_about: TImage
    Left = 8
    Top = 40
    Width = 313
    Height = 113
    Picture.File = 'about.bmp'
  end
  object LabelAbout: TLabel
    Left = 8
    Top = 8
    Width = 85
    Height = 24
    Caption = 'AppTitle'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -21
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
  end
  object Lbl_ver: TLabel
    Left = 168
    Top = 16
    Width = 40
    Height = 15
    Caption = 'Lbl_ver'
  end
  object Label_HP: TLabel
    Left = 8
    Top = 152
    Width = 62
    Height = 15
    Caption = 'HomePage'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Btn_Close: TButton
    Left = 240
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
    OnClick = Btn_CloseClick
  end
  object Ed_URL: TEdit
    Left = 8
    Top = 168
    Width = 289
    Height = 23
    BorderStyle = bsNone
    Color = clBtnFace
    Ctl3D = True
    TabOrder = 1
    Text = 'Ed_URL'
  end
end
