[Target]
Name=ALV3
Latitude=1e3
Longitude=-200
Symbol=ABCD
DateTime=0503202406
ActivateTime=31022024060708
