[MainChart]
Id=NOS12345
Bitmap=c.nos
Vertex1=-22.8 -43.3
Vertex2=-22.8 -43.1
Vertex3=-23 -43.1
Point1=-43.3 -22.8 0 0
Point2=-43.1 -22.8 0 999
Point3=-43.1 -23 799 999
Name=Baía
Last Update=2004
Scale=20000
Skew Angle=
Projection=MERCATOR
Datum=WGS84
