<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The tool's texts in English. The source of each message is the text as the tool gives it;
     the context "vorn" is the one QtLanguage::Text looks in. -->
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>vorn</name>
    <message>
        <source>진행하시겠습니까?</source>
        <translation>Proceed?</translation>
    </message>
    <message>
        <source>불러온 데이터를 Device에 적용합니다.
진행하시겠습니까?</source>
        <translation>The loaded data will be applied to the device.
Proceed?</translation>
    </message>
    <message>
        <source>Memory file을 열겠습니까?</source>
        <translation>Open a memory file?</translation>
    </message>
    <message>
        <source>*.mtb 파일을 열겠습니까?</source>
        <translation>Open a *.mtb file?</translation>
    </message>
    <message>
        <source>Configration (*.comp) | *.comp| CSV (쉼표로 분리) | *.csv|</source>
        <translation>Configration (*.comp) | *.comp| CSV (comma delimited) | *.csv|</translation>
    </message>
    <message>
        <source>측정 방향과 VORN의 신호 방향이 일치 합니까?</source>
        <translation>Does the measuring direction match the signal direction of the VORN?</translation>
    </message>
    <message>
        <source>3개의 출력이 필요하십니까?</source>
        <translation>Do you need 3 outputs?</translation>
    </message>
    <message>
        <source>2개의 출력이 필요하십니까?</source>
        <translation>Do you need 2 outputs?</translation>
    </message>
    <message>
        <source>제품 사용 용도 :</source>
        <translation>Product use :</translation>
    </message>
    <message>
        <source>신호 방식 선택:</source>
        <translation>Signal type:</translation>
    </message>
    <message>
        <source>0. 신호 변환&amp;분기</source>
        <translation>0. Signal conversion &amp; branching</translation>
    </message>
    <message>
        <source>1. 트리거 출력</source>
        <translation>1. Trigger output</translation>
    </message>
    <message>
        <source>2. 위치 보정</source>
        <translation>2. Position compensation</translation>
    </message>
    <message>
        <source>3. 트리거 출력 &amp; 위치 보정</source>
        <translation>3. Trigger output &amp; position compensation</translation>
    </message>
    <message>
        <source>VORN 정보(&amp;A)...</source>
        <translation>&amp;About VORN...</translation>
    </message>
    <message>
        <source>VORN 정보</source>
        <translation>About VORN</translation>
    </message>
    <message>
        <source>VORN 버전 1.0</source>
        <translation>VORN version 1.0</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
