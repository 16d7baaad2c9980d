// The pictures each scene loads while it is built (and in its first seconds: the frames its
// expressions animate through), by the scene's layer class and, where they differ, by character.
// A scene asks the texture cache to decode the pictures of the scene it opens next while the
// player is still looking at it, so that building the next scene finds its pictures decoded
// instead of stalling a frame on them. Nothing else depends on the table: a picture missing from
// it is decoded on the spot as before, a picture too many is only decoded early.
//
// A scene's pictures are its shared row (character 0), the row of the character playing (only
// the names that character adds), and the rows of the pieces it builds like other scenes do (the
// stage frame, the character rig). The rig's eyelid and lip frames are not listed one by one: an
// expression may run through any of them in any scene with the character, so every frame of the
// series that the pack has is taken.
//
// The rows are data, kept true by tests/scenarios/scene_pictures_test.cpp, which plays every
// scene's route for every character and prints the corrected rows when a scene shows a picture
// the table lacks. Pictures a scene loads without ever showing them on a sprite in those seconds
// (particle textures, animation frames passed over, the sound-off button) were added from a trace
// of the picture files each scene opens; the test keeps such names and checks they are in the
// pack. This header uses the standard library only, so that the test can read the table.
#pragma once
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace ScenePictures {

struct Row {
    const char* scene;  // the layer class, or a piece several scenes build (see kPieces)
    int character;      // 1..4: what that character adds; 0: every character's
    std::vector<std::string> pictures;
};

// clang-format off
inline const std::vector<Row> kRows = {
    {"CharacterRig", 0, {"character1_right_ear3.png"}},
    {"CharacterRig", 1, {"Char1_Eye_White_Part_L.png", "Char1_Eye_White_Part_R.png", "Char1_Eyeball_l.png",
        "Char1_Eyeball_r.png", "Char1_Face.png", "Char1_Goggles.png", "Char1_Goggles1.png", "Char1_Hair.png",
        "character1_body.png", "character1_right_ear1.png"}},
    {"CharacterRig", 2, {"Char2_Eye_White_Part_L.png", "Char2_Eye_White_Part_R.png", "Char2_Eyeball_l.png",
        "Char2_Eyeball_r.png", "Char2_Face.png", "Char2_Face1.png", "Char2_Goggles.png", "Char2_Goggles1.png",
        "Char2_Hair.png", "char2_cap_1.png", "character2_body.png", "character2_right_ear1.png"}},
    {"CharacterRig", 3, {"Char3_Eye_White_Part_L.png", "Char3_Eye_White_Part_R.png", "Char3_Eyeball_l.png",
        "Char3_Eyeball_r.png", "Char3_Face.png", "Char3_Hair.png", "char3_cap.png", "character3_body.png",
        "character3_right_ear1.png"}},
    {"CharacterRig", 4, {"Char4_Eye_White_Part_L.png", "Char4_Eye_White_Part_R.png", "Char4_Eyeball_l.png",
        "Char4_Eyeball_r.png", "Char4_Face.png", "Char4_Face1.png", "Char4_Goggles.png", "Char4_Goggles1.png",
        "Char4_Hair.png", "character4_body.png", "character4_right_ear1.png"}},
    // The guide's hand, which every playing scene shows after a few idle seconds.
    {"Guide", 0, {"guide_hand.png"}},
    {"StageFrame", 0, {"Food1_Eating.png", "Food1_Thumb.png", "Food2_Thumb.png", "Food3_Thumb.png",
        "Food4_Thumb.png", "Food5_Thumb.png", "Food6_Thumb.png", "Food7_Thumb.png", "Food8_Thumb.png",
        "Food9_Thumb.png", "Food_Btn.png", "PopUp.png", "PopUpClose.png", "background.png",
        "playarea_indicate.png", "playarea_injury_complete_bg.png", "setting_close.png", "setting_home.png",
        "setting_menu.png", "setting_setting.png", "setting_soundon.png", "share_next_btn.png"}},
    {"HelloWorld", 0, {"MELLOWTUSK.png", "MORE.png", "PLAY.png", "SHOP.png", "SOUND-OFF.png", "SOUND-ON.png",
        "main_bg.png"}},
    {"Lvel_screen", 0, {"char1_1.png", "char2_1.png", "char3_1.png", "char4_1.png", "choose-character.png",
        "level_back.png", "main_bg.png"}},
    {"story_view", 1, {"Male-1.png"}},
    {"story_view", 2, {"Female-2.png"}},
    {"story_view", 3, {"female-1.png"}},
    {"story_view", 4, {"Male-2.png"}},
    {"Playarea1", 0, {"WaterDrop10_Animation.png", "WaterDrop11_Animation.png", "WaterDrop12_Animation.png",
        "WaterDrop1_Animation.png", "WaterDrop2_Animation.png", "WaterDrop3_Animation.png",
        "WaterDrop4_Animation.png", "WaterDrop5_Animation.png", "WaterDrop6_Animation.png",
        "WaterDrop7_Animation.png", "WaterDrop8_Animation.png", "WaterDrop9_Animation.png", "alser.png",
        "bee1.png", "bee2.png", "black_dust_1.png", "black_dust_2.png", "black_dust_3.png",
        "bubble_particle.png", "droper_1.png", "droper_drop.png", "droper_gray.png", "fly1.png", "fly2.png",
        "fly3.png", "germs_blast_1.png", "germs_pest.png", "germs_pest_drop.png", "green_dust_1.png",
        "green_dust_2.png", "heart_particle.png", "hint1.png", "iteam_btn_1.png", "iteam_btn_2.png",
        "iteam_btn_3.png", "iteam_btn_4.png", "iteam_btn_5.png", "new_blue_germ_0.png",
        "new_blue_germ_00.png", "new_blue_germ_1.png", "new_blue_germ_11.png", "nose_hair_1.png",
        "nose_hair_2.png", "pimple.png", "playarea_fork.png", "playarea_fork_skin.png", "puff_particle.png",
        "red_injury_1.png", "red_injury_4.png", "setting_open.png", "shower_obj.png", "small_germs_1.png",
        "small_germs_11.png", "small_germs_2.png", "small_germs_22.png", "small_germs_3.png",
        "small_germs_33.png", "split.png", "swelling.png", "teeth_bbl.png", "tooth_brush.png",
        "tree_dust.png", "water_drop.png", "water_glass1.png", "waterdryer.png"}},
    {"Playarea1", 1, {"brush1_lips_durt.png", "red_injury_2.png"}},
    {"Playarea1", 2, {"brush2_lips_durt.png", "green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea1", 3, {"brush3_lips_durt.png", "red_injury_2.png", "red_injury_3.png"}},
    {"Playarea1", 4, {"brush4_lips_durt.png", "green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea2", 0, {"alser.png", "black_cutton.png", "drug_spray.png", "drug_spray_botel.png",
        "green_dust_1.png", "green_dust_2.png", "hint1.png", "iteam_btn_6.png", "iteam_btn_7.png",
        "iteam_btn_8.png", "iteam_btn_9.png", "laser.png", "laser_light1.png", "laser_light2.png",
        "nose_hair_1.png", "nose_hair_2.png", "pimple.png", "pimple_remover.png", "red_injury_1.png",
        "red_injury_4.png", "share_prev_btn.png", "soft_dot.png", "white_cutton.png"}},
    {"Playarea2", 1, {"germs_blast_2.png", "germs_blast_3.png", "germs_blast_4.png", "germs_blast_5.png",
        "red_injury_2.png", "swelling.png"}},
    {"Playarea2", 2, {"germs_blast_2.png", "germs_blast_3.png", "germs_blast_4.png", "germs_blast_5.png",
        "green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea2", 3, {"red_injury_2.png", "red_injury_3.png", "swelling.png"}},
    {"Playarea2", 4, {"germs_blast_2.png", "germs_blast_3.png", "germs_blast_4.png", "germs_blast_5.png",
        "green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea3", 0, {"bandaid_char_1.png", "bandaid_char_10.png", "bandaid_char_2.png", "bandaid_char_9.png",
        "green_dust_1.png", "green_dust_2.png", "hint10.png", "ice.png", "iteam_btn_10.png", "iteam_btn_11.png", "iteam_btn_12.png",
        "iteam_btn_13.png", "nose_hair_1.png", "nose_hair_2.png", "plucker1.png", "red_injury_1.png",
        "share_prev_btn.png", "waccume_obj.png"}},
    {"BandaidGlobalView", 0, {"bandaid_board.png", "bandaid_close_button.png", "bandaid_thumb_1.png",
        "bandaid_thumb_10.png", "bandaid_thumb_2.png", "bandaid_thumb_3.png", "bandaid_thumb_4.png",
        "bandaid_thumb_5.png", "bandaid_thumb_6.png", "bandaid_thumb_7.png", "bandaid_thumb_8.png",
        "bandaid_thumb_9.png", "black_trans_bg.png"}},
    {"Playarea3", 1, {"red_injury_2.png", "swelling.png"}},
    {"Playarea3", 2, {"green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea3", 3, {"red_injury_2.png", "red_injury_3.png", "swelling.png"}},
    {"Playarea3", 4, {"green_dust_3.png", "greenswelling.png", "red_injury_3.png"}},
    {"Playarea4", 0, {"WaterDrop10_Animation.png", "WaterDrop11_Animation.png", "WaterDrop12_Animation.png",
        "WaterDrop1_Animation.png", "WaterDrop2_Animation.png", "WaterDrop3_Animation.png",
        "WaterDrop4_Animation.png", "WaterDrop5_Animation.png", "WaterDrop6_Animation.png",
        "WaterDrop7_Animation.png", "WaterDrop8_Animation.png", "WaterDrop9_Animation.png", "hint1.png",
        "iteam_btn_14.png", "iteam_btn_15.png", "iteam_btn_16.png", "iteam_btn_17.png", "share_prev_btn.png",
        "shower_obj.png", "soap.png", "soap_bubble.png", "steam.png", "towel.png", "water_drop.png"}},
    {"Playarea4", 1, {"dury_mask1.png"}},
    {"Playarea4", 2, {"dury_mask2.png"}},
    {"Playarea4", 3, {"dury_mask3.png"}},
    {"Playarea4", 4, {"dury_mask4.png"}},
    {"give_me_high_five", 0, {"background.png", "playarea_giveme_hand.png", "setting_home.png",
        "setting_menu.png", "setting_setting.png", "setting_soundon.png", "share_prev_btn.png"}},
    {"Design", 0, {"Category1_Clip_Art_1.png", "Category1_Clip_Art_10.png", "Category1_Clip_Art_2.png",
        "Category1_Clip_Art_3.png", "Category1_Clip_Art_4.png", "Category1_Clip_Art_5.png",
        "Category1_Clip_Art_6.png", "Category1_Clip_Art_7.png", "Category1_Clip_Art_8.png",
        "Category1_Clip_Art_9.png", "Category2_Clip_Art_1.png", "Category2_Clip_Art_10.png",
        "Category2_Clip_Art_2.png", "Category2_Clip_Art_3.png", "Category2_Clip_Art_4.png",
        "Category2_Clip_Art_5.png", "Category2_Clip_Art_6.png", "Category2_Clip_Art_7.png",
        "Category2_Clip_Art_8.png", "Category2_Clip_Art_9.png", "Main_Brush_1.png", "Main_Brush_10.png",
        "Main_Brush_11.png", "Main_Brush_12.png", "Main_Brush_2.png", "Main_Brush_3.png", "Main_Brush_4.png",
        "Main_Brush_5.png", "Main_Brush_6.png", "Main_Brush_7.png", "Main_Brush_8.png", "Main_Brush_9.png",
        "Mainpanel.png", "Mainpanel_1_paint.png", "Mainpanel_2_paint.png", "Mainpanel_3_paint.png",
        "Mainpanel_4_paint.png", "Mainpanel_5_paint.png", "eraser.png", "multicolor.png", "panel_down.png",
        "pencil-icon01.png", "pencil-icon02.png", "setting_home.png"}},
};
// clang-format on

// The pieces a scene builds the way other scenes do; the scene takes the pieces' rows too.
struct Piece {
    const char* scene;
    const char* piece;
};
inline const std::vector<Piece> kPieces = {
    {"Playarea1", "StageFrame"},
    {"Playarea2", "StageFrame"},
    {"Playarea3", "StageFrame"},
    {"Playarea4", "StageFrame"},
    {"Playarea1", "CharacterRig"},
    {"Playarea2", "CharacterRig"},
    {"Playarea3", "CharacterRig"},
    {"Playarea4", "CharacterRig"},
    {"give_me_high_five", "CharacterRig"},
    {"Playarea3", "BandaidGlobalView"},  // stage 3 lays the picker over itself at every band-aid
    {"Playarea1", "Guide"},
    {"Playarea2", "Guide"},
    {"Playarea3", "Guide"},
    {"Playarea4", "Guide"},
    {"BandaidGlobalView", "Guide"},
    {"give_me_high_five", "Guide"},
    {"Design", "Guide"},
};

// Numbered frames of a piece: pattern takes the character, then a frame number from first to
// last; the numbers the pack has no picture for are left out.
struct Series {
    const char* piece;
    const char* pattern;
    int first, last;
};
inline const std::vector<Series> kSeries = {
    {"CharacterRig", "Char%d_EyeClose%d_L.png", 1, 20},
    {"CharacterRig", "Char%d_EyeClose%d_R.png", 1, 20},
    {"CharacterRig", "Char%d_Lips%d.png", 1, 20},
};

// Whether the pack has a picture of that name.
using InPack = std::function<bool(const std::string&)>;

// The names of a series for character that the pack has, in frame order.
inline std::vector<std::string> expand(const Series& s, int character, const InPack& inPack) {
    std::vector<std::string> out;
    for (int frame = s.first; frame <= s.last; ++frame) {
        char name[96];
        std::snprintf(name, sizeof name, s.pattern, character, frame);
        if (inPack(name)) out.emplace_back(name);
    }
    return out;
}

// The row of scene (or piece) for character exactly (0: the shared row), or null.
inline const Row* rowOf(const std::string& scene, int character) {
    for (const Row& r : kRows)
        if (scene == r.scene && r.character == character) return &r;
    return nullptr;
}

// Everything scene loads for character (1..4; 0: for any of them, as before one is picked):
// its rows and those of its pieces, with their series. Sorted, each name once.
inline std::vector<std::string> picturesOf(const std::string& scene, int character, const InPack& inPack) {
    std::vector<std::string> out;
    std::vector<std::string> parts{scene};
    for (const Piece& p : kPieces)
        if (scene == p.scene) parts.emplace_back(p.piece);
    const int first = character == 0 ? 1 : character, last = character == 0 ? 4 : character;
    for (int c = first; c <= last; ++c)
        for (const std::string& part : parts) {
            for (int rowCharacter : {0, c})
                if (const Row* r = rowOf(part, rowCharacter))
                    out.insert(out.end(), r->pictures.begin(), r->pictures.end());
            for (const Series& s : kSeries)
                if (part == s.piece)
                    for (std::string& n : expand(s, c, inPack)) out.push_back(std::move(n));
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The scene that scene opens on the way forward (the title the selection, a stage the next one,
// ...), or null at the end of the road.
const char* nextOf(const std::string& scene);
// Starts decoding picturesOf(scene, character) off the main thread; character 0 takes every
// character's (the story card before one is chosen). Pictures already cached are skipped.
void prefetch(const std::string& scene, int character);
// prefetch(nextOf(scene), character), when there is a next scene.
void prefetchNext(const std::string& scene, int character);
// Once the character is chosen: the pictures of scene that only the other characters show leave
// what is decoded ahead (the story cards not picked), so they hold no memory while it runs.
void forgetOtherCharacters(const std::string& scene, int character);

}  // namespace ScenePictures
