[Target]
Name=ALV1
Comment=contato
Latitude=-23.123456
Longitude=-43.654321
Autonomous=N
ProtectedSymbol=Y
OrientedSymbol=N
Contact=VHF 16
Symbol=00
DateTime=05032024060708
ActivateTime=30121899000000
Group=0
Speed=7.250000
Course=123.46
