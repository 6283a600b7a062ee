// The user-interface icons: 662 entries in the program's table order, PNG except five JPEG
// backdrops, at twice their display size.
#include <cstring>
#include "BundleProducer.h"
#include "IconArt.h"
#include "ImageEncoding.h"

namespace
{
    const char* const iconNames[] = {
        "icon_segment_shadow_none", "icon_segment_shadow_down", "icon_segment_shadow_downright", "tool_one-to-one",
        "layer_box_back", "layer_box_front", "icon_segment_grain_horizontal", "icon_segment_grain_vertical",
        "icon_segment_border_all", "icon_segment_border_bottom", "icon_segment_border_left",
        "icon_segment_border_right", "icon_segment_border_top", "ui_arrow-right", "ImageListBorder",
        "MultiBrush_Preview", "icon-original-down", "ui_butn-bar", "icon-random-down", "tab-layers-filler",
        "ui_arrow-up", "Notify_Number_Circle", "tab-grain", "ui_arrow_down_grey", "bar_top-shadow",
        "activity-window2", "tool_object-reset-active", "box_small", "tool_info", "tool_news",
        "tool_delete-preset-down", "tool_flip-h-hover", "tool_flip-v", "tool_brush-reset", "tool_object-reset",
        "tool_image-reset-hover", "tool_reset-hover", "tool_save-preset-down", "tool_text-placement",
        "icon_Mtab_eraser", "icon_tab_grid_mobile", "tool_save-preset-hover", "tool_lighting_add", "tool_image-add",
        "tool_button-L", "icon_tab_puzzle", "tool_light-active", "tool_object-placement-active", "tool_image-reset",
        "icon_tool_light", "tool_object-add", "icon_Mtab_invert_active", "tool_move_active", "tool_brush-on-active",
        "icon_tool_light_active", "tool_object-placement-hover", "butn_edit", "icon_Mtab_add-Vert",
        "butn_favorite_active", "butn_unlock", "tool_pan-hover", "tool_flip-v-hover", "tool_placement", "tool_light",
        "tool_print", "icon_Mtab_add-photo", "tool_eraser2", "tool_eraser3", "tool_rotate-active",
        "tool_image-add-hover", "tool_image-placement-active", "tool_info-down", "icon_Mtab_clear-photo",
        "ui_bar-grey-end", "tool_light-bulb", "tool_move", "tool_take-pict", "tool_lasso_active",
        "tool_light-bulb_active", "tool_products", "tool_image-placement-hover", "tool_object-add-hover",
        "tool_eye_dropper", "tool_brush-reset-hover", "icon_Mtab_add-Horz", "tool_main_button", "icon_Mtab_reset",
        "tool_crop", "tool_placement-active", "tool_diagnol", "icon_tab_grid_active", "tool_brush-on",
        "tool_text-add-active", "tool_zoom-out", "tool_brush-off-hover", "tool_reset-all-hover",
        "tool_text-placement-hover", "icon_Mtab_add-rozev_active", "icon_tab_grid", "crop-circle-u.r",
        "tool_diagnol-active", "tool_lighting_remove", "crop-circle-l.r", "icon_Mtab_eraser_active",
        "tool_save-preset_light", "ui_bar-grey-center", "butn_favorite", "tool_image-placement",
        "tool_random-style-hover", "tool_reset-all-active", "tool_placement-hover", "tool_brush-restore",
        "tool_image-reset-active", "tool_delete-preset_light", "icon_Mtab_swap", "tool_delete-preset",
        "tool_delete-preset-hover_light", "tool_object-reset-hover", "icon_Mtab_invert", "butn_tool-clear",
        "tool_text-placement-active", "tool_button-L-down", "tool_main_button-down", "tool_divider_2or4",
        "tool_random-style-hover_light", "icon_Mtab_select-Vert", "tool_products-down", "tool_button-R-down",
        "tool_flip-h-active", "box_big_drag_here", "tool_divider-line", "icon_Mtab_clear-photo-active", "tool_rotate",
        "tool_pan-clear", "icon_Mtab_reset_active", "icon_Mtab_select-Horz_active", "tool_divider_1",
        "tool_random-style-down_light", "tool_pan-down", "crop-circle-u.l", "tool_brush-off-active", "tool_undo",
        "icon_Mtab_select-Vert-active", "icon_Mtab_brush-on", "tool_text-add-hover", "tool_flip-v-active",
        "tool_rotate-hover", "tool_divider_3", "crop-circle-l.l", "tool_news_down", "tool_randomize",
        "icon_Mtab_add-tile", "tool_brush-reset-active", "icon_Mtab_add-Horz-active", "ui_bar-gradient",
        "tool_eraser2-hover", "icon_Mtab_add-Vert-active", "icon_tab_random", "tool_flip-h", "icon_Mtab_select-Horz",
        "tool_brush-restore-active", "tool_ellipsedelete_active", "icon_tab_ellipse_apply_down",
        "tool_ellipse_active", "icon_tab_ellipse_add", "tool_ellipse", "Ellipse_New_Toolbar",
        "Ellipse_New_Toolbar_Active", "tool_ellipse_hover", "icon_tab_ellipse_add_active", "icon_tab_ellipse_apply",
        "tool_ellipsedelete_hover", "icon_tab_ellipse_delete", "icon_tab_ellipse_delete_active",
        "tool_ellipseadd_active", "tool_ellipseadd", "tool_ellipsedelete", "tool_ellipseadd_hover",
        "tool_image-add-active", "tool_get-photo", "tool_text-add", "tool_lasso", "tool_brush-on-hover",
        "icon_Mtab_swap_active", "icon_tab_puzzle_active", "tool_random-style-down", "tool_reset",
        "icon_Mtab_add-tile_active", "tool_button-R", "butn_lock", "tool_original", "tool_random-style", "tool_redo",
        "tool_random-style_light", "ui_slider-drk-r", "ui_slider-drk-c", "ui_slider-blue-l", "ui_slider-thumb",
        "ui_slider_thumb_phone", "ui_slider-blue-r", "ui_slider-blue-c", "ui_slider_thumb_pointer", "ui_slider-drk-l",
        "HueSelection", "tool_object-add-active", "icon_Mtab_brush-on_active", "tool_reset-all",
        "tool_delete-preset-down_light", "butn_clone", "box_big", "tool_delete-preset-hover", "butn_tool-down",
        "tool_brush-off", "tool_brush-restore-hover", "butn_tool", "tool_zoom-in", "tool_object-placement",
        "tool_save-preset-hover_light", "tool_save-preset", "eyedropper_cursor", "tool_save", "butn_reset",
        "seg_phone_C_right_active", "seg_L_left-active", "seg_phone_R_right", "seg_C_left_active", "seg_C_left",
        "seg_R_right_active", "seg_phone_L_right", "seg_phone_L_right-active", "seg_C_right", "seg_phone_L_left",
        "seg_center_active", "seg_C_right_active", "seg_center", "seg_L_right-active", "seg_phone_R_left_active",
        "seg_phone_R_left", "seg_phone_R_right_active", "seg_R_left_active", "seg_phone_C_left",
        "seg_small_C_right_active", "seg_small_L_left-active", "seg_small_C_left_active", "seg_small_L_left",
        "seg_small_L_right-active", "seg_small_R_left", "seg_small_center_active", "seg_small_R_right",
        "seg_small_L_right", "seg_small_R_right_active", "seg_small_R_left_active", "seg_small_center",
        "seg_small_C_left", "seg_small_C_right", "seg_R_right", "seg_L_right", "seg_phone_C_right",
        "seg_phone_center_active", "seg_R_left", "seg_L_left", "seg_phone_C_left_active", "seg_phone_L_left-active",
        "seg_phone_center", "tool_save-preset-down_light", "icon_tab_random_down", "tool_eraser3-hover",
        "activity-window_small", "tab-adjust-active", "tab-tint-active", "doc_shadow-up-L", "butn_randcolor_active",
        "check_box_square_inactive", "get-photo-down", "doc_shadow-low-L", "Thumbnail_Number-Circle",
        "doc_shadow-cntr-B", "tab-style-active", "ui_arrow_up_grey", "Activity_Indicator_Still", "doc_shadow-cntr-T",
        "tab-style", "get-photo", "segment-button", "segment-button-pressed", "tab-tint", "ui_divider-line",
        "activity-window", "ui_arrow-down", "doc_shadow-cntr-R", "getRozevLabel", "ui_arrow-left_down",
        "tab-grain-active", "drag-image-here_smaller", "icon-original", "ui_arrow-right_down",
        "icon_Mtab_brush_paint", "icon_Mtab_light_add", "icon_Mtab_text_add_active", "icon_Mtab_colorpalette",
        "icon_Mtab_cloud_active", "icon_Mtab_to-back", "icon_Mtab_light_delete_active", "icon_Mtab_brush",
        "icon_Mtab_effect_blackwhite_active", "icon_tab_selection", "icon_Mtab_light_delete", "tool_M_layer_fx",
        "icon_Mtab_info", "icon_Mtab_text_delete", "icon_Mtab_adjust_active", "icon_Mtab_texture", "tool_M_add_down",
        "tool_M_layer_duplicate", "icon_Mtab_holiday", "icon_Mtab_effect_blackwhite", "icon_Mtab_duplicate_active",
        "icon_Mtab_to-front_active", "icon_Mtab_to-back_active", "icon_Mtab_duplicate", "icon_Mtab_lock",
        "layer_layer_large_selected", "layer_thumbnail", "layer_dim", "sublayer_fx_selected", "layer_layer_inactive",
        "layer_bar_footer", "layer_bar_top", "layer_hide", "layer_layer_large_inactive", "layer_link-active",
        "layer_lock", "layer_link", "layer_name_bkgnd", "layer_show", "layer_grippers", "layer_unlock",
        "sublayer_fx_inactive", "layer_layer_selected", "icon_Mtab_info_active", "icon_Mtab_brush_restore",
        "icon_Mtab_funobject_active", "icon_Mtab_smudge-erase", "icon_Mtab_diagnol_active",
        "icon_Mtab_append_preset_active", "icon_Mtab_funobject", "tool_M_light-bulb_active", "icon_Mtab_selection",
        "butn_arrow_scroll_left_down", "icon_vert_divider", "icon_tab_selection 2", "icon_Mtab_home_active",
        "icon_Mtab_overlay_active", "icon_Mtab_text_active", "icon_Mtab_eye-dropper_active", "icon_Mtab_light_active",
        "tool_M_add", "icon_Mtab_selection_image_active", "icon_Mtab_smudge-active", "icon_Mtab_text_add",
        "icon_Mtab_effect_vintage", "tab_breaker_bar_gradient", "tab_breaker_bar_dot", "icon_Mtab_hallows_active",
        "icon_Mtab_border", "icon_Mtab_vignette_active", "icon_Mtab_selection_active", "butn_arrow_menu",
        "icon_Mtab_colorpalette_active", "icon_Mtab_smudge-erase-active", "icon_Mtab_brush_orig_active",
        "icon_Mtab_overlay", "icon_Mtab_adjust2", "icon_Mtab_corv_active", "open_circle_3", "open_circle_2",
        "open_circle_1", "icon_Mtab_brushcolor_active", "icon_tab_selection_active", "icon_Mtab_texture_active",
        "icon_Mtab_home", "icon_Mtab_diagnol_delete", "icon_Mtab_brushcolor", "icon_Mtab_snowflake",
        "icon_Mtab_spotlight", "icon_Mtab_adjust2_active", "tool_M_light-bulb", "tool_M_layer_fx_down",
        "tool_M_delete_down", "icon_Mtab_corv", "icon_Mtab_cloud", "icon_Mtab_effect_vintage_active",
        "butn_add_custom", "icon_Mtab_brush_paint_active", "tool_M_layer_duplicate_down", "icon_Mtab_eye-dropper",
        "icon_segment_embed", "icon_segment_image2", "icon_segment_color", "icon_segment_image",
        "icon_segment_paper2", "icon_segment_paper", "icon_segment_embed2", "icon_segment_color2",
        "butn_arrow_scroll_left", "icon_Mtab_adjust", "icon_Mtab_unlock", "tool_M_delete_lessSpace_down",
        "icon_Mtab_selection_image", "butn_arrow_menu_down", "icon_Mtab_hallows", "icon_Mtab_brush_orig",
        "icon_Mtab_brush_active", "tool_M_add_lessSpace", "icon_Mtab_light", "icon_Mtab_style_active",
        "icon_Mtab_vignette", "icon_Mtab_effect_luminescent", "icon_Mtab_border_active",
        "icon_Mtab_effect_luminescent_active", "icon_Mtab_snowflake_active", "icon_Mtab_style",
        "icon_Mtab_text_delete_active", "icon_Mtab_to-front", "icon_Mtab_holiday_active", "icon_Mtab_diagnol",
        "icon_Mtab_text", "tool_M_delete_lessSpace", "icon_Mtab_spotlight_active", "icon_Mtab_brush_restore_active",
        "icon_Mtab_diagnol_delete_active", "tool_M_add_lessSpace_down", "icon_Mtab_smudge", "tool_M_delete",
        "butn_arrow_scroll_right", "icon_Mtab_light_add_active", "butn_arrow_scroll_right_down", "tab-adjust",
        "check_box_circle_active", "tool_arrowL-down", "tool_arrowR-down", "ui_butn-bar_preset",
        "ui_butn-bar_shadowbottom", "tool_arrowR-hover", "tool_arrowL", "tab-app-name-r", "tab-app-name-r-active",
        "tab-app-name-l-active", "tab-app-name-l", "butn_close", "tool_arrowL-hover", "tool_arrowR",
        "butn-style-bar-r_mac", "butn-style-bar-stretch_mac_multiApps", "butn-style-bar-active_mac",
        "butn-style-bar_mac", "butn-style-bar-r-active_mac", "butn-style-bar-l_mac",
        "butn-style-bar-l-active_mac_multi", "butn-style-bar_mac_multi", "butn-style-bar-active_mac_multi",
        "butn-style-bar-l_mac_multi", "butn-style-bar-stretch_mac", "butn-style-bar-l-active_mac",
        "butn-style-bar-active", "butn-style-bar", "butn-style-bar-l-active", "butn-style-bar-l",
        "butn-style-bar-r-active", "butn-style-bar-r", "butn-style-bar-stretch", "ui_butn-bar_shadowtop",
        "shadow-preset", "drag-image-here", "check_box_circle_inactive", "doc_shadow-cntr-L", "BackgroundTile",
        "ui_arrow-left", "butn_randcolor", "ShareTableButton_Normal", "ShareTableButton_Down", "breaker-bar_share",
        "tab_light", "tool_reset-blue", "icon_tab_vignette", "icon_tab_content", "icon_tab_focus_active",
        "mainScreen_bottom_grey_bar_flat", "icon_tab-snowflake", "icon_tab_erase", "butn_undo_phone-down",
        "icon_tab_taper-active", "icon_tab_funobject_active", "butn_b-reset-down_phone", "icon_tab_brighten-active",
        "butn_edit_crop_phone", "butn_b-info", "butn_b-save_phone", "butn_b-get_phone", "icon_tab_border_active",
        "tool_reset-grey-2", "icon_tab_home_down", "icon_tab_taper", "icon_tab-style", "butn_orig_phone-down",
        "icon_tab_freeform_active", "icon_tab_contrast-active", "swipe_dot_active", "Phone_Layer_Background_Text",
        "icon_tab_colorpalette_active", "butn_b_share_phone_down", "icon_tab-adjust2", "icon_tab-adjust2-active",
        "butn_b-adjust_phone", "icon_tab_texture_down", "Phone_Layer_Selected", "icon_tab_spotlight _active",
        "butn_b-info_down", "icon_tab_color", "icon_tab_border", "butn_b-save-down_phone",
        "butn_edit_crop_phone_down", "butn_b-reset_phone", "icon_tab_select-color_active",
        "icon_tab_background_layer_active", "icon_tab_funobject", "Phone_Layer_Add_Rozev", "butn_b-orig-down_phone",
        "butn_b-style_phone", "icon_tab_color_active", "icon_tab_rain_active", "icon_tab_holiday_active",
        "icon_tab-cloud", "icon_tab_home", "swipe_dot_normal", "icon_tab_hallows", "butn_randomize_phone-down",
        "icon_tab_erase-active", "swipe_bars", "icon_tab_background_layer", "icon_tab-style-active",
        "icon_tab_colorpalette", "tool_reset-blue-2", "tab_diagnol-active", "icon_tab_adjust", "Phone_Layer_Close",
        "butn_b-get-down_phone", "icon_tab_overlay", "icon_tab-snowflake-active", "icon_tab_vignette_active",
        "butn_orig_phone", "share_button_background", "share_flkr", "share_scrollview_background",
        "share_TitleBar_Top", "share_print", "share_brushed_metal", "share_contact", "share_CloseButton",
        "share_info", "share_scrollview_background_middle", "share_fb", "share_mail", "share_unknown_app_icon",
        "share_tmblr", "share_mms", "share_instagram", "share_tweet", "share_scrollview_background_top", "share_save",
        "share_settings", "share_newsletter", "share_send_to", "share_preset", "share_corv-site",
        "share_scrollview_background_bottom", "butn_zoom_phone", "icon_tab_brighten", "butn_zoom_phone_down",
        "icon_tab_brush", "tab_diagnol", "icon_tab-cloud-active", "butn_randomize_phone", "butn_b-adjust-down_phone",
        "butn_b-style-down_phone", "icon_tab_spotlight", "icon_tab_hallows_active", "butn_undo_phone",
        "icon_tab_freeform", "icon_tab_content_active", "Phone_Layer_Foreground_Text", "icon_tab_texture",
        "icon_tab_select-color", "icon_tab_adjust_active", "tab_light-active", "icon_tab_holiday", "icon_tab_rain",
        "tool_reset-grey", "butn_b_share-phone", "icon_tab_brush-down", "icon_tab_focus", "icon_tab_contrast",
        "icon_tab_overlay_active", "butn_b-orig_phone", "breaker-bar", "check_box_square_active",
        "Button_Cyan_Center", "Button_Cyan_Left_Active", "buttonArrowR-down", "Button_Cyan_Left",
        "Button_Left_Active", "buttonArrowR-hover", "Button_Right_Active", "Button_Center_Active", "buttonArrowR",
        "Button_Cyan_Right", "Button_Cyan_Center_Active", "Button_Cyan_Right_Active", "Button_Left", "Button_Center",
        "Button_Right", "notifyTab_tab", "butn_blk-dialog-long", "butn_blk-dialog-r-down", "butn_blu-dialog-r-down",
        "butn_iphone-dialog", "BlueButton", "butn_blk-dialog-long-down", "butn_iphone-dialog-down",
        "BlueButtonDisabled", "butn_blu-dialog-r", "butn_blk-dialog-r", "layerBackground", "Activity_Indicator",
        "icon-random", "Slatewise_Wizard_Page_1_Phone", "Slatewise_Wizard_Page_1", "Slatewise_Wizard_Page_1_iPad",
        "ui_bpanel-center", "ui_inset-rpanel-center", "ui_butn-line-active", "ui_inset-rpanel-top",
        "ui_rpanel-top-right", "ui_rpanel-bottom-left", "ui_bpanel-right", "ui_rpanel-top-center",
        "shadow-image-list", "ui_rpanel-top-left", "ui_rpanel-bottom-right", "ui_butn-line", "ui_bpanel-left",
        "ui_rpanel-bottom-center", "ui_butn-line-r", "ui_butn-line-active-r", "ui_rpanel-center",
        "ui_inset-rpanel-bottom", "randomizeLabel", "doc_shadow-up-R", "tab-border-filler", "doc_shadow-low-R",
        "layer_design_edit.png", "layer_design_edit_active.png",
    };

    struct IconSize
    {
        const char* name;
        int width, height;
    };

    // Sizes the program's layouts depend on.
    const IconSize statedSizes[] = {
        { "BlueButton", 18, 18 }, { "BlueButtonDisabled", 18, 18 }, { "ImageListBorder", 108, 108 },
        { "Notify_Number_Circle", 26, 26 }, { "activity-window2", 472, 338 }, { "breaker-bar", 2, 35 },
        { "butn_blk-dialog-long", 386, 62 }, { "butn_blk-dialog-long-down", 386, 62 }, { "butn_blu-dialog-r", 194, 62 },
        { "butn_blu-dialog-r-down", 194, 62 }, { "butn_blk-dialog-r", 194, 62 }, { "butn_tool", 102, 60 },
        { "butn_tool-down", 102, 60 }, { "check_box_square_active", 32, 32 }, { "check_box_square_inactive", 32, 32 },
        { "drag-image-here", 544, 544 }, { "eyedropper_cursor", 32, 32 }, { "open_circle_1", 82, 82 },
        { "open_circle_2", 82, 82 }, { "open_circle_3", 82, 82 }, { "shadow-image-list", 110, 110 },
        { "swipe_dot_active", 15, 15 }, { "swipe_dot_normal", 15, 15 }, { "tool_divider-line", 4, 38 },
        { "ui_arrow-left", 82, 60 }, { "ui_arrow-left_down", 82, 60 }, { "ui_arrow-right", 82, 60 },
        { "ui_arrow-right_down", 82, 60 }, { "ui_slider-thumb", 46, 46 }, { "ui_slider_thumb_phone", 38, 38 },
        { "tool_light-bulb", 220, 232 }, { "tool_light-bulb_active", 220, 232 }, { "tool_M_light-bulb", 220, 232 },
        { "tool_M_light-bulb_active", 220, 232 }, { "butn_close", 46, 46 }, { "butn_clone", 46, 46 },
        { "butn_edit", 46, 46 }, { "butn_favorite", 46, 46 }, { "butn_favorite_active", 46, 46 },
        // The placement tools draw these at 23 x 23 around a selected item.
        { "butn_lock", 46, 46 }, { "butn_unlock", 46, 46 }, { "butn_reset", 46, 46 },
        { "shadow-preset", 220, 220 },
        // The preset bar: style tabs and their bar (107 x 28 on screen), app tabs (101 x 30),
        // the style row's scroll chevrons and the bar's hide and show chevrons.
        { "butn-style-bar", 214, 56 }, { "butn-style-bar-active", 214, 56 }, { "butn-style-bar-r", 214, 56 },
        { "butn-style-bar-r-active", 214, 56 }, { "butn-style-bar-l", 214, 56 }, { "butn-style-bar-l-active", 214, 56 },
        { "butn-style-bar-stretch", 214, 56 }, { "butn-style-bar_mac", 214, 56 }, { "butn-style-bar-active_mac", 214, 56 },
        { "butn-style-bar-r_mac", 214, 56 }, { "butn-style-bar-r-active_mac", 214, 56 }, { "butn-style-bar-l_mac", 214, 56 },
        { "butn-style-bar-l-active_mac", 214, 56 }, { "butn-style-bar-stretch_mac", 214, 56 },
        { "butn-style-bar_mac_multi", 214, 56 }, { "butn-style-bar-active_mac_multi", 214, 56 },
        { "butn-style-bar-l_mac_multi", 214, 56 }, { "butn-style-bar-l-active_mac_multi", 214, 56 },
        { "butn-style-bar-stretch_mac_multiApps", 214, 56 }, { "tab-app-name-l", 202, 60 },
        { "tab-app-name-l-active", 202, 60 }, { "tab-app-name-r", 202, 60 }, { "tab-app-name-r-active", 202, 60 },
        { "butn_arrow_scroll_left", 60, 60 }, { "butn_arrow_scroll_right", 60, 60 },
        { "butn_arrow_scroll_right_down", 60, 60 }, { "ui_arrow-up", 82, 60 }, { "ui_arrow_down_grey", 82, 60 },
        { "butn_arrow_menu_down", 82, 60 },
        // The crop panels: corner handles (20 x 20 on screen) and the dialog button (92 x 31).
        { "crop-circle-l.r", 40, 40 }, { "crop-circle-l.l", 40, 40 }, { "crop-circle-u.r", 40, 40 },
        { "crop-circle-u.l", 40, 40 }, { "butn_iphone-dialog", 184, 62 }, { "butn_iphone-dialog-down", 184, 62 },
        // The three-piece button skin: 12-px caps and a centre stretched between them, 23 high.
        { "Button_Cyan_Left", 24, 46 }, { "Button_Cyan_Center", 24, 46 }, { "Button_Cyan_Right", 24, 46 },
        { "Button_Cyan_Left_Active", 24, 46 }, { "Button_Cyan_Center_Active", 24, 46 },
        { "Button_Cyan_Right_Active", 24, 46 },
        // The ellipse tool's button (50 x 27 on screen).
        { "Ellipse_New_Toolbar", 100, 54 }, { "Ellipse_New_Toolbar_Active", 100, 54 },
        // The menus' row highlight (a 240 x 32 row) and their separator rule, two pixels high.
        { "ShareTableButton_Down", 480, 64 }, { "ShareTableButton_Normal", 480, 64 }, { "breaker-bar_share", 480, 4 },
    };

    // The rest by the family their name starts with; the first match wins.
    const IconSize familySizes[] = {
        { "seg_small_", 60, 40 }, { "seg_phone_", 120, 64 }, { "seg_", 90, 48 }, { "icon_Mtab_", 48, 48 },
        { "icon_tab", 48, 48 }, { "icon_tool_", 48, 48 }, { "icon_segment_", 48, 48 }, { "tab-", 96, 48 },
        { "tab_", 96, 48 }, { "tool_M_", 64, 64 }, { "tool_", 100, 54 }, { "ui_slider", 24, 24 }, { "ui_rpanel", 32, 32 },
        { "ui_bpanel", 32, 32 }, { "ui_inset", 32, 32 }, { "doc_shadow", 32, 32 }, { "share_", 88, 88 },
        { "Phone_", 100, 100 },
    };

    // Opaque pictures stored as JPEG.
    const IconSize backdrops[] = {
        { "BackgroundTile", 256, 256 }, { "share_brushed_metal", 320, 480 }, { "Slatewise_Wizard_Page_1", 1000, 700 },
        { "Slatewise_Wizard_Page_1_Phone", 640, 960 }, { "Slatewise_Wizard_Page_1_iPad", 1024, 768 },
    };

    constexpr int defaultSize = 64;

    template <size_t N>
    const IconSize* findExact(const IconSize (&table)[N], const char* name)
    {
        for (const IconSize& entry : table)
            if (std::strcmp(entry.name, name) == 0)
                return &entry;
        return nullptr;
    }

    IconSize sizeOf(const char* name)
    {
        if (const IconSize* stated = findExact(statedSizes, name))
            return *stated;
        for (const IconSize& family : familySizes)
            if (std::strncmp(name, family.name, std::strlen(family.name)) == 0)
                return { name, family.width, family.height };
        return { name, defaultSize, defaultSize };
    }

    void produceUiIcons(BundleWriter& out)
    {
        for (const char* name : iconNames)
        {
            if (const IconSize* backdrop = findExact(backdrops, name))
            {
                out.add(name, encodeJpeg(drawBackdrop(name, backdrop->width, backdrop->height), 0.8f));
                continue;
            }
            const IconSize size = sizeOf(name);
            out.add(name, encodePng(drawUiIcon(name, size.width, size.height)));
        }
    }

    const BundleProducer uiIcons("UiIcons", produceUiIcons);
}
