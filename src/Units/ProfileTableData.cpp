#include "Units/ProfileTable.h"

#include "Engine/Johab.h"

// name, class, race, profile
const ProfileRecord ProfileTable[PROFILE_ROWS] = {
    {JOHAB("카이런"), JOHAB("검사"), JOHAB("인간"),
     JOHAB("변방 마을에서 자란 젊은 검사.^잃어버린 아버지의 검을 찾아^여행을 떠난다.")},  // slot 0
    {JOHAB("세리나"), JOHAB("도적"), JOHAB("인간"),
     JOHAB("날랜 손놀림의 여도적.^빚을 갚기 위해 일행에 합류했다.")},  // slot 1
    {JOHAB("로한"), JOHAB("창술사"), JOHAB("인간"),
     JOHAB("기사단을 떠난 창술사.^무뚝뚝하지만 의리가 깊다.")},  // slot 2
    {JOHAB("엘리스"), JOHAB("사제"), JOHAB("인간"),
     JOHAB("신전에서 자란 견습 사제.^치유의 기도로 동료를 돕는다.")},  // slot 3
    {JOHAB("마르쿠스"), JOHAB("마법사"), JOHAB("인간"),
     JOHAB("왕립 학원의 젊은 마법사.^불꽃과 번개의 주문에 능하다.")},  // slot 4
    {JOHAB("고르반"), JOHAB("전사"), JOHAB("드워프"),
     JOHAB("북쪽 산맥의 드워프 전사.^도끼 한 자루로 길을 연다.")},  // slot 5
    {JOHAB("리안"), JOHAB("궁수"), JOHAB("엘프"),
     JOHAB("숲을 지키는 엘프 궁수.^바람을 읽어 화살을 날린다.")},  // slot 6
    {JOHAB("아스텔"), JOHAB("천마 기사"), JOHAB("인간"),
     JOHAB("천마를 모는 하늘의 기사.^왕국 최후의 천마 기사단원.")},  // slot 7
    {JOHAB("베인"), JOHAB("마검사"), JOHAB("인간"),
     JOHAB("검과 마법을 함께 쓰는 용병.^과거를 말하지 않는다.")},  // slot 8
    {JOHAB("미르"), JOHAB("현자"), JOHAB("요정"),
     JOHAB("오래 살아온 요정 현자.^고대의 지식을 간직하고 있다.")},  // slot 9
    {JOHAB("하겐"), JOHAB("용기사"), JOHAB("용족"),
     JOHAB("용의 피를 이은 기사.^한때 적으로 칼을 겨누었다.")},  // slot 10
    {JOHAB("시엘"), JOHAB("궁술사"), JOHAB("엘프"),
     JOHAB("먼 섬에서 온 엘프 궁술사.^바다 바람의 활을 쓴다.")},  // slot 11
    {JOHAB("노아"), JOHAB("성녀"), JOHAB("인간"),
     JOHAB("빛의 계시를 받은 성녀.^전장에서도 기도를 멈추지 않는다.")},  // slot 12
    {JOHAB("제로스"), JOHAB("대마법사"), JOHAB("마족"),
     JOHAB("마계에서 추방된 대마법사.^어둠의 주문을 다룬다.")},  // slot 13
    {JOHAB("레온"), JOHAB("성기사"), JOHAB("인간"),
     JOHAB("성스러운 검을 든 성기사.^왕녀의 호위를 맡고 있다.")},  // slot 14
};
