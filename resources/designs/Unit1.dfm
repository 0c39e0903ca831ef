object Form1: TForm1
  Left = 438
  Top = 107
  BorderStyle = bsSingle
  Caption = 'Form1...'
  ClientHeight = 562
  ClientWidth = 681
  Font.Charset = ANSI_CHARSET
  Font.Color = clBlack
  Font.Height = -12
  Font.Name = 'Arial'
  Font.Style = []
  KeyPreview = True
  Menu = MainMenu1
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnKeyDown = OKDown
  PixelsPerInch = 96
  TextHeight = 15
  object Label_Sample: TLabel
    Left = 8
    Top = 184
    Width = 43
    Height = 15
    Caption = 'Sample'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Bevel1: TBevel
    Left = 0
    Top = 0
    Width = 681
    Height = 25
    Align = alTop
    Shape = bsTopLine
  end
  object IMG_BaseOrg01: TImage
    Left = 352
    Top = 56
    Width = 137
    Height = 145
    Picture.File = 'pictures/picture1.bmp'
  end
  object SB_Reset: TSpeedButton
    Left = 8
    Top = 8
    Width = 105
    Height = 25
    Caption = 'RESET'
    OnClick = SB_ResetClick
  end
  object IMG_BaseOrg02: TImage
    Left = 504
    Top = 56
    Width = 137
    Height = 145
    Picture.File = 'pictures/picture2.bmp'
  end
  object IMG_BaseOrg03: TImage
    Left = 352
    Top = 208
    Width = 137
    Height = 145
    Picture.File = 'pictures/picture3.bmp'
  end
  object IMG_BaseOrg04: TImage
    Left = 504
    Top = 208
    Width = 137
    Height = 145
    Picture.File = 'pictures/picture4.bmp'
  end
  object IMG_BaseOrg05: TImage
    Left = 352
    Top = 360
    Width = 137
    Height = 145
    Picture.File = 'pictures/picture5.bmp'
  end
  object IMG_samp: TImage
    Left = 8
    Top = 200
    Width = 105
    Height = 105
    OnDblClick = Img_sample_DC
  end
  object IMG_area: TImage
    Left = 8
    Top = 40
    Width = 128
    Height = 128
    ParentShowHint = False
    ShowHint = True
    OnMouseDown = ImgA_MD
  end
  object Memo1: TMemo
    Left = 160
    Top = 8
    Width = 177
    Height = 161
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'ＭＳ ゴシック'
    Font.Style = []
    Lines.Strings = (
      'Memo1')
    ParentFont = False
    ScrollBars = ssVertical
    TabOrder = 0
  end
  object Button1: TButton
    Left = 392
    Top = 16
    Width = 75
    Height = 25
    Caption = 'Button1'
    TabOrder = 1
    OnClick = Button1Click
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 538
    Width = 681
    Height = 24
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    SimplePanel = True
    SizeGrip = False
  end
  object MainMenu1: TMainMenu
    object MM01: TMenuItem
      Caption = 'Exit'
      Default = True
      OnClick = MM01Click
    end
    object MM_Settings: TMenuItem
      Caption = 'Settings'
      OnClick = MM_S_ON
      object Smooth1: TMenuItem
        Caption = 'Smooth'
        GroupIndex = 1
        OnClick = MM_S_Smooth
      end
      object Rapid1: TMenuItem
        Caption = 'Rapid'
        GroupIndex = 1
        OnClick = MM_S_Rapid
      end
      object N3: TMenuItem
        Caption = '-'
        GroupIndex = 1
      end
      object KeyR: TMenuItem
        Caption = 'Key'
        GroupIndex = 1
        object KeyNormal: TMenuItem
          Caption = 'Normal'
          OnClick = MM_KNormal
        end
        object KeyReverse: TMenuItem
          Caption = 'Reverse'
          OnClick = MM_KReverse
        end
      end
      object N1: TMenuItem
        Caption = '-'
        GroupIndex = 1
      end
      object Image11: TMenuItem
        Caption = 'P01'
        GroupIndex = 2
        OnClick = Image11Click
      end
      object Image21: TMenuItem
        Caption = 'P02'
        GroupIndex = 2
        OnClick = Image21Click
      end
      object Image31: TMenuItem
        Caption = 'P03'
        GroupIndex = 2
        OnClick = Image31Click
      end
      object Image41: TMenuItem
        Caption = 'P04'
        GroupIndex = 2
        OnClick = Image41Click
      end
      object Image51: TMenuItem
        Caption = 'P05'
        GroupIndex = 2
        OnClick = Image51Click
      end
      object N2: TMenuItem
        Caption = '-'
        GroupIndex = 2
      end
      object About1: TMenuItem
        Caption = 'About...'
        GroupIndex = 2
        OnClick = About1Click
      end
    end
  end
end
